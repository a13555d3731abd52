// Timer1 sleeps while nothing it reads changes. Whatever the user and the window manager
// do, the window must end up exactly where a timer ticking every 100 ms, come what may,
// would have put it: the same input, played through both, is compared step by step.

#include "mainwindow/drag_state.h"
#include "test_support.h"
#include "tests/controls/played_time.h"

#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <vector>

namespace {
constexpr int kTickMs = 100;

struct Step {
  enum Action { Move, PressLeft, ReleaseLeft, PressRight, ReleaseRight, WindowManagerMoves, Rest };
  int afterMs; // since the step before
  Action action;
  QPoint at; // the cursor on the screen; for WindowManagerMoves, the window's new corner
};

// What the step left behind.
struct Seen {
  QPoint leftTop;        // Left and Top
  QPoint windowPosition; // where the platform has the window
  QPoint dragOffset;
  bool operator==(const Seen &) const = default;
};

void PrintTo(const Seen &seen, std::ostream *out) {
  *out << "Left/Top (" << seen.leftTop.x() << ", " << seen.leftTop.y() << "), window at ("
       << seen.windowPosition.x() << ", " << seen.windowPosition.y() << "), offset ("
       << seen.dragOffset.x() << ", " << seen.dragOffset.y() << ")";
}

// Timer1 takes its system timer from here and never hears from it: the test ticks it.
class HandTicked : public TTimer::TimerSource {
public:
  int StartTimer(QObject &, int) override { return ++lastId_; }
  void StopTimer(QObject &, int) override {}
  qint64 NowMs() const override { return 0; }

private:
  int lastId_ = 0;
};

// QTest warns of each event it sends beyond the window's rectangle; a drag goes there on
// purpose.
class QuietAboutEventsBeyondTheWindow {
public:
  QuietAboutEventsBeyondTheWindow() { previous_ = qInstallMessageHandler(&Filter); }
  ~QuietAboutEventsBeyondTheWindow() { qInstallMessageHandler(previous_); }

private:
  static void Filter(QtMsgType type, const QMessageLogContext &context, const QString &text) {
    if (!text.contains(QLatin1String("occurs outside target window"))) {
      previous_(type, context, text);
    }
  }
  static inline QtMessageHandler previous_ = nullptr;
};

struct Played {
  std::vector<Seen> seen; // after each step
  int ticks = 0;
  std::size_t timersLeftRunning = 0;
};

// Plays the steps through a new window. With `alwaysTicking` the test ticks Timer1 itself
// every 100 ms from the window's making; otherwise Timer1 runs on played time as it
// would on the system's, sleeping as it sees fit. Ticks due at a step's time come before it.
Played Play(const std::vector<Step> &steps, bool alwaysTicking) {
  const QuietAboutEventsBeyondTheWindow quiet;
  QPoint cursor{338, 449}; // where ShowNewForm1 leaves the pointer: on the panel
  ScreenCursorPos = [&cursor] { return cursor; };
  PlayedTime time;
  HandTicked handTicked;
  auto form = ShowNewForm1(alwaysTicking ? static_cast<TTimer::TimerSource &>(handTicked) : time);
  QCoreApplication::processEvents();

  Played played;
  qint64 now = 0;
  qint64 nextTick = kTickMs;
  for (const Step &step : steps) {
    now += step.afterMs;
    if (alwaysTicking) {
      for (; nextTick <= now; nextTick += kTickMs) {
        form->Timer1->OnTimer(form->Timer1);
        ++played.ticks;
      }
    } else {
      time.PlayTo(now);
    }
    const auto local = [&] { return form->mapFromGlobal(step.at); };
    switch (step.action) {
    case Step::Move:
      cursor = step.at;
      QTest::mouseMove(form.get(), local());
      break;
    case Step::PressLeft:
    case Step::PressRight:
      cursor = step.at;
      QTest::mousePress(form.get(),
                        step.action == Step::PressLeft ? Qt::LeftButton : Qt::RightButton, {},
                        local());
      break;
    case Step::ReleaseLeft:
    case Step::ReleaseRight:
      cursor = step.at;
      QTest::mouseRelease(form.get(),
                          step.action == Step::ReleaseLeft ? Qt::LeftButton : Qt::RightButton, {},
                          local());
      break;
    case Step::WindowManagerMoves: form->windowHandle()->setPosition(step.at); break;
    case Step::Rest: break;
    }
    QCoreApplication::processEvents(); // the platform's reports of every move so far
    played.seen.push_back({{form->Left(), form->Top()},
                           form->windowHandle()->position(),
                           {DragOffsetX, DragOffsetY}});
  }
  if (!alwaysTicking) {
    played.ticks = time.Fired();
    played.timersLeftRunning = time.RunningTimers();
  }
  ReleaseAllButtons(*form);
  ScreenCursorPos = [] { return QCursor::pos(); };
  return played;
}

void ExpectSameWindowPositions(const std::vector<Step> &steps) {
  const Played ticking = Play(steps, true);
  const Played sleeping = Play(steps, false);
  ASSERT_EQ(ticking.seen.size(), steps.size());
  ASSERT_EQ(sleeping.seen.size(), steps.size());
  for (std::size_t i = 0; i < steps.size(); ++i) {
    ASSERT_EQ(sleeping.seen[i], ticking.seen[i]) << "after step " << i;
  }
  // It did sleep, and a window left alone keeps no timer running.
  EXPECT_LT(sleeping.ticks, ticking.ticks / 2);
  EXPECT_EQ(sleeping.timersLeftRunning, 0u);
}

// Screen points: the window starts at (238, 299), its bare panel about (338, 449).
TEST(SleepingTimer1, RecordedScenesMoveTheWindowAsAnAlwaysTickingTimerWould) {
  using S = Step;
  const std::vector<Step> steps = {
      // Rest on the panel, then drag in small steps, stopping halfway.
      {0, S::Move, {338, 449}},
      {1000, S::Rest, {}},
      {20, S::PressLeft, {338, 449}},
      {16, S::Move, {345, 455}},
      {16, S::Move, {360, 470}},
      {16, S::Move, {400, 500}},
      {350, S::Move, {400, 500}}, // a move that changes nothing
      {16, S::Move, {410, 430}},
      {16, S::Move, {1500, 900}}, // far out of the window, still dragging
      {30, S::ReleaseLeft, {1500, 900}},
      // The window manager moves it; the pointer comes back and drags at once: the first
      // move jumps by the travel since the last tick's sample.
      {40, S::WindowManagerMoves, {100, 100}},
      {10, S::Move, {160, 350}},
      {30, S::Move, {170, 360}},
      {20, S::PressLeft, {170, 360}},
      {10, S::Move, {200, 380}},
      {90, S::Move, {210, 390}},
      {5, S::ReleaseLeft, {210, 390}},
      // The right button and a press on a label drag nothing.
      {500, S::PressRight, {220, 400}},
      {30, S::Move, {260, 420}},
      {30, S::ReleaseRight, {260, 420}},
      {200, S::PressLeft, {190, 260}}, // Label1
      {40, S::Move, {230, 330}},
      {40, S::ReleaseLeft, {230, 330}},
      // A long rest; then the window manager moves the window under a still pointer, and
      // a drag starts before, and another after, the tick that follows.
      {5000, S::Rest, {}},
      {1, S::WindowManagerMoves, {300, 200}},
      {20, S::PressLeft, {230, 330}},
      {10, S::Move, {240, 340}},
      {10, S::ReleaseLeft, {240, 340}},
      {3000, S::WindowManagerMoves, {310, 210}},
      {150, S::PressLeft, {240, 340}},
      {10, S::Move, {250, 345}},
      {10, S::ReleaseLeft, {250, 345}},
      // Steps exactly on tick times, and a drag back to the start.
      {5000 - 5, S::Move, {400, 400}},
      {100, S::PressLeft, {400, 400}},
      {100, S::Move, {420, 410}},
      {100, S::Move, {440, 420}},
      {0, S::Move, {450, 430}},
      {100, S::ReleaseLeft, {450, 430}},
      {10000, S::Rest, {}},
  };
  ExpectSameWindowPositions(steps);
}

// A long, seeded run of random input: presses and releases, moves near and far,
// window-manager moves, pauses short and long.
TEST(SleepingTimer1, RandomInputMovesTheWindowAsAnAlwaysTickingTimerWould) {
  std::mt19937 random(20240611);
  const auto pick = [&random](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  std::vector<Step> steps;
  bool leftHeld = false;
  QPoint cursor{338, 449};
  QPoint window{238, 299};
  for (int i = 0; i < 3000; ++i) {
    const int chance = pick(0, 99);
    const int afterMs = chance < 60 ? pick(0, 40) : chance < 95 ? pick(40, 400) : pick(400, 5000);
    const int what = pick(0, 99);
    if (what < 70) {
      // Moves: mostly small, sometimes a jump back over the window's panel.
      cursor = pick(0, 9) == 0 ? window + QPoint(pick(20, 430), pick(20, 280))
                               : cursor + QPoint(pick(-30, 30), pick(-30, 30));
      steps.push_back({afterMs, Step::Move, cursor});
    } else if (what < 85) {
      steps.push_back({afterMs, leftHeld ? Step::ReleaseLeft : Step::PressLeft, cursor});
      leftHeld = !leftHeld;
    } else if (what < 90 && !leftHeld) {
      steps.push_back({afterMs, Step::PressRight, cursor});
      steps.push_back({pick(0, 200), Step::ReleaseRight, cursor});
    } else if (what < 95) {
      window = QPoint(pick(0, 900), pick(0, 700));
      steps.push_back({afterMs, Step::WindowManagerMoves, window});
    } else {
      steps.push_back({afterMs, Step::Rest, {}});
    }
  }
  if (leftHeld) {
    steps.push_back({10, Step::ReleaseLeft, cursor});
  }
  steps.push_back({10000, Step::Rest, {}});
  ExpectSameWindowPositions(steps);
}
} // namespace
