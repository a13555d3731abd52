/*
 * Checks PositionTracker, which follows a window's position through the moves asked of it and the
 * moves reported back. Each table case starts at kStart, plays its requests and reports, and
 * checks the position after every step. The other tests show that a long drag's many waiting
 * requests are each answered in order, and that only the newest kMaxWaiting requests are kept.
 */
#include "controls/position_tracker.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

// Readable failure messages for positions.
inline void PrintTo(const QPoint &point, std::ostream *out) {
  *out << "(" << point.x() << ", " << point.y() << ")";
}

namespace {
constexpr QPoint kStart(238, 299);
constexpr QPoint kA(248, 299), kB(258, 299), kC(268, 299), kD(278, 299);
constexpr QPoint kElsewhere(500, 500);

// Ask calls Requested and Report calls Reported; expected is compared with Position() after the
// step.
struct Step {
  enum Kind { Ask, Report } kind;
  QPoint place;
  QPoint expected; // Position after the step
};

struct Case {
  const char *name;
  std::vector<Step> steps;
};

// In the back-and-forth case four requests wait (A, B, A, B). The next four reports each answer
// the oldest one of their place and leave the position at B. The fifth report, of A, finds nothing
// waiting and moves the window.
const Case kCases[] = {
    {"late reports of a drag's requests change nothing",
     {{Step::Ask, kA, kA},
      {Step::Ask, kB, kB},
      {Step::Ask, kC, kC},
      {Step::Report, kA, kC},
      {Step::Report, kB, kC},
      {Step::Report, kC, kC}}},
    {"a move by someone else to a place a drag passed through, once every report came",
     {{Step::Ask, kA, kA},
      {Step::Ask, kB, kB},
      {Step::Ask, kC, kC},
      {Step::Report, kA, kC},
      {Step::Report, kB, kC},
      {Step::Report, kC, kC},
      {Step::Report, kA, kA},
      {Step::Ask, kB, kB},
      {Step::Report, kB, kB}}},
    {"back and forth: each report answers the oldest request of its place",
     {{Step::Ask, kA, kA},
      {Step::Ask, kB, kB},
      {Step::Ask, kA, kA},
      {Step::Ask, kB, kB},
      {Step::Report, kA, kB},
      {Step::Report, kB, kB},
      {Step::Report, kA, kB},
      {Step::Report, kB, kB},
      {Step::Report, kA, kA},
      {Step::Report, kB, kB}}},
    {"a report left out answers, with a later one, every request before it",
     {{Step::Ask, kA, kA},
      {Step::Ask, kB, kB},
      {Step::Ask, kC, kC},
      {Step::Report, kC, kC},
      {Step::Report, kA, kA},
      {Step::Report, kB, kB}}},
    {"a move by someone else while requests wait: their reports then decide, the last one "
     "last",
     {{Step::Ask, kA, kA},
      {Step::Ask, kB, kB},
      {Step::Report, kElsewhere, kElsewhere},
      {Step::Report, kA, kA},
      {Step::Report, kB, kB},
      {Step::Ask, kC, kC},
      {Step::Report, kC, kC}}},
    {"reports of the place the window has change nothing, however often they come",
     {{Step::Report, kStart, kStart},
      {Step::Ask, kA, kA},
      {Step::Report, kA, kA},
      {Step::Report, kA, kA},
      {Step::Report, kStart, kStart},
      {Step::Report, kStart, kStart}}},
    {"a request after a move by someone else is answered like any other",
     {{Step::Report, kElsewhere, kElsewhere},
      {Step::Ask, kD, kD},
      {Step::Ask, kElsewhere, kElsewhere},
      {Step::Report, kD, kElsewhere},
      {Step::Report, kElsewhere, kElsewhere},
      {Step::Report, kD, kD}}},
};

TEST(PositionTracker, TakesAReportForAnEchoOnlyOfARequestStillWaiting) {
  for (const Case &c : kCases) {
    SCOPED_TRACE(c.name);
    PositionTracker tracker(kStart);
    int index = 0;
    for (const Step &step : c.steps) {
      const QPoint before = tracker.Position();
      if (step.kind == Step::Ask) {
        tracker.Requested(step.place);
      } else {
        // Reported must return true exactly when the position moved, so its result is compared
        // with the position before the step.
        const bool changed = tracker.Reported(step.place);
        EXPECT_EQ(changed, tracker.Position() != before) << "after step " << index;
      }
      EXPECT_EQ(tracker.Position(), step.expected) << "after step " << index;
      ++index;
    }
  }
}

// A fast drag back and forth asks far more than the window manager answers at once; the
// answers, in order and all late, must each find their own request.
TEST(PositionTracker, AWholeFastDragBackAndForthWaitsAndIsAnsweredInOrder) {
  PositionTracker tracker(kStart);
  std::vector<QPoint> asked;
  for (int round = 0; round < 3; ++round) {
    for (int step = 1; step <= 300; ++step) {
      // Each round goes 300 steps out and 300 back, so asked holds 1800 places, many repeated;
      // step / 3 moves y slower than x.
      asked.push_back(kStart + QPoint(step, step / 3));
    }
    for (int step = 299; step >= 0; --step) {
      asked.push_back(kStart + QPoint(step, step / 3));
    }
  }
  for (const QPoint place : asked) {
    tracker.Requested(place);
  }
  for (const QPoint place : asked) {
    // Every report answers a waiting request, so none moves the window from the last place asked.
    ASSERT_FALSE(tracker.Reported(place));
    ASSERT_EQ(tracker.Position(), asked.back());
  }
  EXPECT_TRUE(tracker.Waiting().empty());
  // Someone else then moves the window to where the drag began.
  EXPECT_TRUE(tracker.Reported(asked.front()));
  EXPECT_EQ(tracker.Position(), asked.front());
}

TEST(PositionTracker, RequestsNeverAnsweredAreForgottenPastTheLimit) {
  PositionTracker tracker(kStart);
  // Asks kMaxWaiting + 10 different places, x from 0, with no reports.
  for (std::size_t i = 0; i < PositionTracker::kMaxWaiting + 10; ++i) {
    tracker.Requested(QPoint(static_cast<int>(i), 0));
  }
  EXPECT_EQ(tracker.Waiting().size(), PositionTracker::kMaxWaiting);
  // The first 10 requests were dropped, so the oldest one kept is x = 10.
  EXPECT_EQ(tracker.Waiting().front(), QPoint(10, 0));
}
} // namespace
