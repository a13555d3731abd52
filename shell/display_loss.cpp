/*
 * Prepares what the program needs to end with status 0 when its display vanishes: the two local X
 * socket addresses, two prebuilt standard-error lines, and a Qt message handler placed in front of
 * any earlier one. WatchForTheDisplayGoing fills the file-level state once. Afterwards XServerGone
 * and EndAsTheDisplayWent only read that memory and make system calls, with no allocation.
 * EndWithZeroWhenTheXServerGoes adds an exit routine that probes the sockets.
 */
#include "shell/display_loss.h"

#include "controls/window_system.h"
#include "shell/qt_messages.h"

#include <QByteArray>
#include <QString>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
// The local sockets of the X server DISPLAY names (":0", "unix:0.1"), the file and its
// abstract twin.
struct XServerAddress {
  sockaddr_un address{};
  socklen_t size = 0;
};
XServerAddress XServerSockets[2];

void FindXServerSockets() {
  for (XServerAddress &socket : XServerSockets) {
    socket = {};
  }
  const QByteArray display = qgetenv("DISPLAY");
  const qsizetype colon = display.lastIndexOf(':');
  // ":0" (colon at index 0) and "unix:0" are accepted; "host:0" returns with no sockets.
  if (colon < 0 || (colon > 0 && display.left(colon) != "unix")) {
    return; // over the network, or a form not known here
  }
  QByteArray number = display.mid(colon + 1);
  // The screen number is dropped: ":1.0" gives "1".
  number.truncate(number.indexOf('.') < 0 ? number.size() : number.indexOf('.'));
  const QByteArray path = "/tmp/.X11-unix/X" + number;
  // The file path needs room for its terminating NUL, and the abstract copy for its leading NUL
  // byte.
  if (number.isEmpty() || path.size() + 1 >= qsizetype(sizeof(sockaddr_un{}.sun_path))) {
    return;
  }
  for (std::size_t abstract = 0; abstract < 2; ++abstract) {
    XServerAddress &socket = XServerSockets[abstract];
    socket.address.sun_family = AF_UNIX;
    // The abstract address starts with the zero byte already in sun_path[0], so its copy is
    // shifted one byte.
    std::memcpy(socket.address.sun_path + abstract, path.constData(),
                static_cast<std::size_t>(path.size()));
    // The size counts that leading NUL for the abstract address and no terminator, so the abstract
    // name is exactly these bytes.
    socket.size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + abstract +
                                         static_cast<std::size_t>(path.size()));
  }
}

// The lines, made before they are needed: the end may come on any thread, in the middle
// of anything.
std::string X11Line;
std::string WaylandLine;
QtMessageHandler HandlerBefore = nullptr;

std::string Line(const std::string &program, const QString &what) {
  return (QString::fromLocal8Bit(program) + QStringLiteral(": the display went away: ") + what +
          QStringLiteral(".\n"))
      .toLocal8Bit()
      .toStdString();
}

void OnMessage(QtMsgType type, const QMessageLogContext &context, const QString &message) {
  // EndAsTheDisplayWent never returns, so a broken-connection message never reaches the earlier
  // handler.
  switch (WhatQtSays(message)) {
  case QtSays::X11ConnectionBroke: EndAsTheDisplayWent(LostDisplay::X11);
  case QtSays::WaylandConnectionBroke: EndAsTheDisplayWent(LostDisplay::Wayland);
  case QtSays::ThreadNotStarted:
  case QtSays::Other: break;
  }
  if (HandlerBefore) {
    HandlerBefore(type, context, message);
  } else {
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
  }
}

void EndWithZeroIfTheXServerWent() {
  if (XServerGone()) {
    EndAsTheDisplayWent(LostDisplay::X11); // already inside exit(): calling it again is undefined
  }
}
} // namespace

void WatchForTheDisplayGoing(std::string program) {
  FindXServerSockets();
  X11Line = Line(program, QStringLiteral("the X server of the display \"%1\" (DISPLAY) is gone")
                              .arg(PrintableDisplayName(qEnvironmentVariable("DISPLAY"))));
  const QString wayland = qEnvironmentVariable("WAYLAND_DISPLAY", QStringLiteral("wayland-0"));
  WaylandLine = Line(program, QStringLiteral("the Wayland compositor \"%1\" (WAYLAND_DISPLAY) "
                                             "ended the connection")
                                  .arg(PrintableDisplayName(wayland)));
  HandlerBefore = qInstallMessageHandler(&OnMessage);
}

bool XServerGone() noexcept {
  // A zero size means no local socket was found, or the watch was never set up.
  if (XServerSockets[0].size == 0) {
    return false;
  }
  // errno is restored because this may run in a signal handler or an exit routine.
  const int savedErrno = errno;
  bool gone = true;
  for (const XServerAddress &socket : XServerSockets) {
    const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (probe < 0) {
      // A socket that cannot be created says nothing about the server, so it counts against
      // "gone".
      gone = false;
      continue;
    }
    const bool nobody =
        ::connect(probe, reinterpret_cast<const sockaddr *>(&socket.address), socket.size) != 0 &&
        (errno == ECONNREFUSED || errno == ENOENT);
    ::close(probe);
    gone = gone && nobody;
  }
  errno = savedErrno;
  return gone;
}

QString PrintableDisplayName(QString name) {
  for (QChar &c : name) {
    if (c.category() == QChar::Other_Control) {
      c = u'?';
    }
  }
  return name;
}

void EndAsTheDisplayWent(LostDisplay display) noexcept {
  const std::string &line = display == LostDisplay::X11 ? X11Line : WaylandLine;
  for (std::size_t written = 0; written < line.size();) {
    // An interrupted write is retried; any other failure or a zero write stops the loop, and the
    // exit follows regardless.
    const ssize_t now = ::write(STDERR_FILENO, line.data() + written, line.size() - written);
    if (now < 0 && errno == EINTR) {
      continue;
    }
    if (now <= 0) {
      break;
    }
    written += static_cast<std::size_t>(now);
  }
  ::_exit(0);
}

void EndWithZeroWhenTheXServerGoes() {
  // The static flag registers the exit routine only once, however often this is called.
  static bool watched = false;
  if (watched || !OnX11()) {
    return;
  }
  watched = true;
  std::atexit(&EndWithZeroIfTheXServerWent);
}
