#pragma once
// A periodic timer whose ticks arrive through the event loop, between other events.
//
// Its owner may let it sleep through ticks that would change nothing: a timer that sleeps
// after each tick holds no system timer at all until Wake(), and then ticks at the time it
// would have ticked had it never slept, on the phase set when it was created.

#include "controls/vcl_types.h"

#include <QObject>

class TTimer : public QObject {
public:
  // Where ticks come from: the system's timers, firing through the event loop, and the
  // monotonic clock they keep to. Tests derive from it to refuse timers or to play time.
  class TimerSource {
  public:
    virtual ~TimerSource() = default;
    // Starts a periodic timer for the object and returns its id, or 0 when none is free.
    virtual int StartTimer(QObject &owner, int intervalMs);
    virtual void StopTimer(QObject &owner, int timerId);
    virtual qint64 NowMs() const;
  };
  static TimerSource &SystemTimers();

  // Throws EOutOfResources when the system has no timer to give.
  TTimer(QObject *owner, const QString &name, int intervalMs, TimerSource &source = SystemTimers());
  ~TTimer() override;

  TNotifyEvent OnTimer;
  int Interval() const { return intervalMs_; }

  // For an OnTimer whose result depends only on state its owner watches: from now on the
  // timer sleeps after each tick, and the owner calls Wake() whenever that state changes.
  // The ticks it sleeps through are exactly those that would have found nothing changed
  // since the tick before.
  void SleepAfterEachTick();
  // Brings the next tick at its usual time; does nothing while a tick is already due.
  // Throws EOutOfResources when the system has no timer to give.
  void Wake();
  bool Sleeping() const { return timerId_ == 0; }

protected:
  void timerEvent(QTimerEvent *event) override;

private:
  TimerSource &source_;
  int intervalMs_;
  qint64 phaseOriginMs_; // ticks fall at this time plus whole intervals
  int timerId_ = 0;      // the system timer bringing the next tick; 0 while asleep
  bool sleepAfterEachTick_ = false;
};
