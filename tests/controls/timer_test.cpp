#include "controls/timer.h"

#include "controls/control_errors.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {
// Without a system timer to give, the timer is not built and says why in the words the
// error box shows.
TEST(Timer, RefusedBySystemIsOutOfResources) {
  QObject owner;
  try {
    TTimer timer(&owner, QStringLiteral("Timer1"), 100, [](QObject &, int) { return 0; });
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
} // namespace
