/*
 * Checks CaretRest. After the quiet time it is given, it stops the caret's blink by setting the
 * platform's flash time to 0. It gives the blink back on the waking events listed here, and also
 * when it is destroyed. WaitForRest drives the event loop until the rest begins, so each case
 * starts from a still caret.
 */
#include "controls/caret_rest.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QStyleHints>
#include <gtest/gtest.h>

#include <chrono>

namespace {
using namespace std::chrono_literals;

// A flash time of 0 means the caret does not blink.
int FlashTime() { return QGuiApplication::styleHints()->cursorFlashTime(); }

// Runs the event loop until the caret rests (or a generous while has passed).
bool WaitForRest(const CaretRest &rest) {
  QElapsedTimer waited;
  waited.start();
  // Waits up to 10 seconds, each round waiting at most 20 ms for events, so a 30 ms quiet time is
  // noticed without busy looping.
  while (!rest.Resting() && waited.elapsed() < 10000) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
  }
  return rest.Resting();
}

TEST(CaretRest, StandsStillAfterTheQuietTimeAndBlinksAgainAtInput) {
  const int blinking = FlashTime();
  ASSERT_GT(blinking, 0) << "the platform's caret does not blink to begin with";
  struct Case {
    const char *name;
    QEvent::Type type;
    bool wakes;
  } cases[] = {
      {"a key", QEvent::KeyPress, true},
      {"typed text from an input method", QEvent::InputMethod, true},
      {"a mouse button", QEvent::MouseButtonPress, true},
      {"a double click", QEvent::MouseButtonDblClick, true},
      {"the focus coming to a control", QEvent::FocusIn, true},
      {"the window activated", QEvent::WindowActivate, true},
      // A pointer resting over the window, or passing over it, is no work with it.
      {"a pointer move", QEvent::MouseMove, false},
      {"a paint", QEvent::Paint, false},
  };
  CaretRest rest(30ms);
  QObject somewhere;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // A waking case ends the rest, so each case first waits for a fresh one.
    ASSERT_TRUE(WaitForRest(rest));
    EXPECT_EQ(FlashTime(), 0);
    QEvent event(c.type);
    // The event goes to a plain object, not a widget, so an event need not reach a widget to
    // count.
    QCoreApplication::sendEvent(&somewhere, &event);
    EXPECT_EQ(rest.Resting(), !c.wakes);
    EXPECT_EQ(FlashTime(), c.wakes ? blinking : 0);
  }
}

TEST(CaretRest, GivesTheBlinkBackWhenItGoes) {
  const int blinking = FlashTime();
  {
    // Destroyed at the closing brace while resting, and the blink must come back.
    CaretRest rest(1ms);
    ASSERT_TRUE(WaitForRest(rest));
  }
  EXPECT_EQ(FlashTime(), blinking);
}
} // namespace
