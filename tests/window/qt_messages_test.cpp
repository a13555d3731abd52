#include "shell/qt_messages.h"

#include <gtest/gtest.h>

namespace {
struct MessageCase {
  const char *message; // as Qt 6.4 words it, arguments filled in
  QtSays says;
};

TEST(QtMessages, QtsWordsAreToldApart) {
  const MessageCase cases[] = {
      {"QThread::start: Thread creation error (Resource temporarily unavailable)",
       QtSays::ThreadNotStarted},
      {"The X11 connection broke (error 1). Did the X11 server die?", QtSays::X11ConnectionBroke},
      {"The X11 connection broke: I/O error (code 1)", QtSays::X11ConnectionBroke},
      {"The Wayland connection broke. Did the Wayland compositor die?",
       QtSays::WaylandConnectionBroke},
      // A protocol error is the program's fault, not the end of the session.
      {"The Wayland connection experienced a fatal error: Protocol error", QtSays::Other},
      {"QThread::start: Thread creation error", QtSays::ThreadNotStarted},
      // Only where the words begin the message.
      {"Warning: The Wayland connection broke. Did the Wayland compositor die?", QtSays::Other},
      {"qt.qpa.wayland: Wayland does not support QWindow::requestActivate()", QtSays::Other},
      {"", QtSays::Other},
  };
  for (const MessageCase &c : cases) {
    EXPECT_EQ(WhatQtSays(QString::fromUtf8(c.message)), c.says) << c.message;
  }
}
} // namespace
