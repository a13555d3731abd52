#pragma once
// A periodic timer whose ticks arrive through the event loop, between other events.

#include "controls/vcl_types.h"

#include <QObject>

#include <functional>

class TTimer : public QObject {
public:
  // Starts a system timer for the object and returns its id, or 0 when none is free.
  using TimerSource = std::function<int(QObject &owner, int intervalMs)>;
  static int StartSystemTimer(QObject &owner, int intervalMs);

  // Throws EOutOfResources when the system has no timer to give.
  TTimer(QObject *owner, const QString &name, int intervalMs,
         const TimerSource &source = &TTimer::StartSystemTimer);

  TNotifyEvent OnTimer;
  int Interval() const { return intervalMs_; }

protected:
  void timerEvent(QTimerEvent *event) override;

private:
  int intervalMs_;
  int timerId_ = 0;
};
