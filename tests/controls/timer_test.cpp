#include "controls/timer.h"

#include "controls/control_errors.h"
#include "tests/controls/played_time.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <vector>

namespace {
// A system with no timer left to give.
struct NoFreeTimers : TTimer::TimerSource {
  int StartTimer(QObject &, int) override { return 0; }
};

// Without a system timer to give, the timer is not built and says why in the words the
// error box shows.
TEST(Timer, RefusedBySystemIsOutOfResources) {
  QObject owner;
  NoFreeTimers none;
  try {
    TTimer timer(&owner, QStringLiteral("Timer1"), 100, none);
    FAIL() << "a refused timer was built";
  } catch (const EOutOfResources &error) {
    EXPECT_STREQ(error.what(), "Not enough timers available");
  }
  EXPECT_TRUE(owner.children().isEmpty());
}

TEST(Timer, TicksThroughTheEventLoop) {
  QObject owner;
  TTimer timer(&owner, QStringLiteral("Timer1"), 10);
  int ticks = 0;
  timer.OnTimer = [&](QObject *sender) {
    EXPECT_EQ(sender, &timer);
    ++ticks;
  };
  QElapsedTimer waited;
  waited.start();
  while (ticks < 3 && waited.elapsed() < 10000) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  }
  EXPECT_GE(ticks, 3);
}

// A timer made at 1037 ms with a 100 ms interval: its ticks fall at 1137, 1237, ...
class SleepingTimer : public ::testing::Test {
protected:
  SleepingTimer() {
    time.PlayTo(1037);
    timer = std::make_unique<TTimer>(&owner, QStringLiteral("Timer1"), 100, time);
    timer->OnTimer = [this](QObject *) { ticks.push_back(time.NowMs()); };
  }
  PlayedTime time;
  QObject owner;
  std::unique_ptr<TTimer> timer;
  std::vector<qint64> ticks;
};

TEST_F(SleepingTimer, WithoutSleepItTicksEveryIntervalFromItsMaking) {
  time.PlayTo(1437);
  EXPECT_EQ(ticks, (std::vector<qint64>{1137, 1237, 1337, 1437}));
}

TEST_F(SleepingTimer, SleepsAfterEachTickHoldingNoSystemTimer) {
  timer->SleepAfterEachTick();
  time.PlayTo(1136);
  EXPECT_FALSE(timer->Sleeping()) << "the first tick comes unasked";
  time.PlayTo(60000);
  EXPECT_EQ(ticks, std::vector<qint64>{1137});
  EXPECT_TRUE(timer->Sleeping());
  EXPECT_EQ(time.RunningTimers(), 0u);
}

// Woken, it ticks at the first of its usual tick times after the wake: the tick a timer
// that never slept would have given next.
TEST_F(SleepingTimer, WokenItTicksOnItsOwnPhase) {
  timer->SleepAfterEachTick();
  struct Wake {
    qint64 atMs;
    qint64 tickMs;
  };
  const Wake cases[] = {
      {1150, 1237},  // soon after a tick
      {1336, 1337},  // just before one
      {1537, 1637},  // at a tick time: the tick due then saw nothing of the change
      {98765, 98837} // long after
  };
  time.PlayTo(1137);
  for (const Wake &wake : cases) {
    ticks.clear();
    time.PlayTo(wake.atMs);
    timer->Wake();
    time.PlayTo(wake.atMs + 150); // room for one tick more than expected
    EXPECT_EQ(ticks, std::vector<qint64>{wake.tickMs}) << "woken at " << wake.atMs;
  }
}

TEST_F(SleepingTimer, WakesBeforeTheTickMakeOneTick) {
  timer->SleepAfterEachTick();
  time.PlayTo(1500);
  ticks.clear();
  for (qint64 at : {1510, 1520, 1536}) {
    time.PlayTo(at);
    timer->Wake();
  }
  time.PlayTo(3000);
  EXPECT_EQ(ticks, std::vector<qint64>{1537});
}

TEST_F(SleepingTimer, AWakeFromItsOwnTickBringsTheNextTick) {
  timer->SleepAfterEachTick();
  int left = 3;
  timer->OnTimer = [&](QObject *) {
    ticks.push_back(time.NowMs());
    if (--left > 0) {
      timer->Wake();
    }
  };
  time.PlayTo(5000);
  EXPECT_EQ(ticks, (std::vector<qint64>{1137, 1237, 1337}));
}

TEST(Timer, AWakeTheSystemRefusesIsOutOfResources) {
  struct RunsOut : PlayedTime {
    bool refuse = false;
    int StartTimer(QObject &owner, int intervalMs) override {
      return refuse ? 0 : PlayedTime::StartTimer(owner, intervalMs);
    }
  } time;
  QObject owner;
  TTimer timer(&owner, QStringLiteral("Timer1"), 100, time);
  timer.SleepAfterEachTick();
  time.PlayTo(100);
  time.refuse = true;
  EXPECT_THROW(timer.Wake(), EOutOfResources);
}
} // namespace
