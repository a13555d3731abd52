/*
 * Wraps a coarse system timer behind a replaceable source. The constructor starts the timer and
 * records the phase origin. When sleeping is on, timerEvent stops the timer before the handler
 * runs, and Wake restarts it with a first delay that lands on the original phase.
 */
#include "controls/timer.h"

#include "controls/control_errors.h"

#include <QTimerEvent>

#include <chrono>

int TTimer::TimerSource::StartTimer(QObject &owner, int intervalMs) {
  return owner.startTimer(intervalMs, Qt::CoarseTimer);
}

void TTimer::TimerSource::StopTimer(QObject &owner, int timerId) { owner.killTimer(timerId); }

qint64 TTimer::TimerSource::NowMs() const {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

TTimer::TimerSource &TTimer::SystemTimers() {
  static TimerSource system;
  return system;
}

TTimer::TTimer(QObject *owner, const QString &name, int intervalMs, TimerSource &source)
    : QObject(owner), source_(source), intervalMs_(intervalMs), phaseOriginMs_(source.NowMs()) {
  setObjectName(name);
  timerId_ = source_.StartTimer(*this, intervalMs_);
  if (timerId_ == 0) {
    throw EOutOfResources();
  }
}

TTimer::~TTimer() {
  if (timerId_ != 0) {
    source_.StopTimer(*this, timerId_);
  }
}

void TTimer::SleepAfterEachTick() { sleepAfterEachTick_ = true; }

void TTimer::Wake() {
  if (timerId_ != 0) {
    return;
  }
  const qint64 now = source_.NowMs();
  // The first whole-interval point strictly after now: with origin 1000, interval 100 and now
  // 1250, this gives 1000 + (2+1)*100 = 1300, a delay of 50; with now exactly 1300 it gives 1400.
  const qint64 next = phaseOriginMs_ + ((now - phaseOriginMs_) / intervalMs_ + 1) * intervalMs_;
  timerId_ = source_.StartTimer(*this, static_cast<int>(next - now));
  if (timerId_ == 0) {
    throw EOutOfResources();
  }
}

void TTimer::timerEvent(QTimerEvent *event) {
  if (timerId_ == 0 || event->timerId() != timerId_) {
    return;
  }
  if (sleepAfterEachTick_) {
    // Before the handler runs, so that whatever it changes can wake the timer again.
    source_.StopTimer(*this, timerId_);
    timerId_ = 0;
  }
  if (OnTimer) {
    OnTimer(this);
  }
}
