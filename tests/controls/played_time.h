#pragma once
// Time a test plays forward by hand, for TTimer: its timers fire when the test has played
// time up to them, in time order, each as a timer event through the event system, just as
// the system's timers do.

#include "controls/timer.h"

#include <QCoreApplication>
#include <QTimerEvent>

#include <algorithm>
#include <vector>

class PlayedTime : public TTimer::TimerSource {
public:
  int StartTimer(QObject &owner, int intervalMs) override {
    running_.push_back({&owner, ++lastId_, now_ + intervalMs, intervalMs});
    return lastId_;
  }
  void StopTimer(QObject &, int timerId) override {
    std::erase_if(running_, [timerId](const Running &timer) { return timer.id == timerId; });
  }
  qint64 NowMs() const override { return now_; }

  // Plays time forward to `untilMs`, firing on the way each timer that falls due, at the
  // time it falls due (timers due at the same time in the order they were started).
  void PlayTo(qint64 untilMs) {
    for (;;) {
      const auto next = std::min_element(
          running_.begin(), running_.end(), [](const Running &a, const Running &b) {
            return a.dueMs != b.dueMs ? a.dueMs < b.dueMs : a.id < b.id;
          });
      if (next == running_.end() || next->dueMs > untilMs) {
        break;
      }
      now_ = next->dueMs;
      next->dueMs += next->intervalMs;
      QObject *owner = next->owner; // the event may stop the timer and end `next`
      QTimerEvent event(next->id);
      ++fired_;
      QCoreApplication::sendEvent(owner, &event);
    }
    now_ = std::max(now_, untilMs);
  }
  void Play(qint64 ms) { PlayTo(now_ + ms); }

  // System timers running now, and timer events fired so far.
  std::size_t RunningTimers() const { return running_.size(); }
  int Fired() const { return fired_; }

private:
  struct Running {
    QObject *owner;
    int id;
    qint64 dueMs;
    int intervalMs;
  };
  std::vector<Running> running_;
  qint64 now_ = 0;
  int lastId_ = 0;
  int fired_ = 0;
};
