#include "shell/qt_messages.h"

#include <iterator>

namespace {
struct QtWords {
  QtSays what;
  QLatin1String start; // the message begins with these words
};

// Qt 6.4's words; Qt 6.4 says the first as a critical message, earlier ones as a warning.
constexpr QtWords kQtWords[] = {
    {QtSays::ThreadNotStarted, QLatin1String("QThread::start: Thread creation error")},
    {QtSays::X11ConnectionBroke, QLatin1String("The X11 connection broke")},
    // Said where the connection ended (EPIPE, ECONNRESET); any other fault of the
    // connection is a fault of the program's, which Qt reports in other words.
    {QtSays::WaylandConnectionBroke, QLatin1String("The Wayland connection broke")},
};
} // namespace

QtSays WhatQtSays(const QString &message) {
  for (const QtWords &words : kQtWords) {
    if (message.startsWith(words.start)) {
      return words.what;
    }
  }
  return QtSays::Other;
}
