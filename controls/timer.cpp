#include "controls/timer.h"

#include "controls/control_errors.h"

#include <QTimerEvent>

int TTimer::StartSystemTimer(QObject &owner, int intervalMs) {
  return owner.startTimer(intervalMs, Qt::CoarseTimer);
}

TTimer::TTimer(QObject *owner, const QString &name, int intervalMs, const TimerSource &source)
    : QObject(owner), intervalMs_(intervalMs) {
  setObjectName(name);
  timerId_ = source(*this, intervalMs_);
  if (timerId_ == 0) {
    throw EOutOfResources();
  }
}

void TTimer::timerEvent(QTimerEvent *event) {
  if (event->timerId() == timerId_ && OnTimer) {
    OnTimer(this);
  }
}
