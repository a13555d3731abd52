#include "controls/position_tracker.h"

#include <algorithm>

void PositionTracker::Requested(QPoint place) {
  if (waiting_.size() == kMaxWaiting) {
    waiting_.pop_front();
  }
  waiting_.push_back(place);
  position_ = place;
}

bool PositionTracker::Reported(QPoint place) {
  // The oldest waiting request of that place: answers come in order, so a report never
  // skips back over a request of the same place made before.
  const auto answered = std::find(waiting_.begin(), waiting_.end(), place);
  if (answered != waiting_.end()) {
    waiting_.erase(waiting_.begin(), answered + 1);
    return false; // Position already reads the newest request
  }
  // Someone else's move. Had the window system answered the requests still waiting
  // before it, their reports would have come first: it answers them after, and each of
  // their reports is then news too, the last one deciding where the window is.
  waiting_.clear();
  if (place == position_) {
    return false;
  }
  position_ = place;
  return true;
}
