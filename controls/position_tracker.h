#pragma once
// Where a window is, as the program must read it while it moves the window itself: the
// place last asked for, until the window system reports a place no waiting request names.
//
// Requests are answered late, in the order they were made, each by a report of the
// place the window then has; reports of places the window was moved to by someone else
// (the window manager, a pager, the user through the desktop) come in between. A report
// of a place asked for answers that request and every older one still waiting. Nothing
// answered is remembered: a later report of an answered place, however often the window
// has passed through it, is someone else's move.

#include <QPoint>

#include <cstddef>
#include <deque>

class PositionTracker {
public:
  explicit PositionTracker(QPoint start) : position_(start) {}

  // The place last asked for, or the place someone else moved the window to since.
  QPoint Position() const { return position_; }

  // A move request was made: Position reads it at once.
  void Requested(QPoint place);

  // The window system reports the window at `place`. Returns whether Position changed.
  bool Reported(QPoint place);

  // Requests still waiting for their report, oldest first.
  const std::deque<QPoint> &Waiting() const { return waiting_; }

  // A window system that answers no request (a window never shown, a platform that keeps
  // positions to itself) would make the list grow for ever. Past this many the oldest
  // goes: should its report still come, it reads as someone else's move, corrected by the
  // next report. Far more than a drag can ask for before the window manager catches up.
  static constexpr std::size_t kMaxWaiting = 4096;

private:
  QPoint position_;
  std::deque<QPoint> waiting_;
};
