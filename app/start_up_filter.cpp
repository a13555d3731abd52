#include "app/start_up_filter.h"

#include "app/start_up_resources.h"
#include "shell/display_loss.h"
#include "shell/qt_messages.h"

#include <QGuiApplication>
#include <QStringList>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <sys/mman.h>
#include <unistd.h>

#ifdef CHARGE_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace {
// What the handler reads, from whichever thread logs. The name and the handler before are
// set before the handler goes in and stay as they are while any filter exists.
enum Stage : int { kOff, kOpeningDisplay, kBuilding };
std::atomic<int> CurrentStage{kOff};
std::string Program;
QtMessageHandler PreviousHandler = nullptr;

// The signals by which a process crashes: GLib traps when it cannot make its wake-up pipe,
// Qt aborts on a fatal error, and Qt's X11 support can trip over a reply that never came.
constexpr int kCrashSignals[] = {SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGSEGV, SIGTRAP};
struct sigaction CrashActionsBefore[std::size(kCrashSignals)];

// What start-up wrote is passed on. Where the X server has gone, the session has ended
// under the program, and so does the program, as at any other moment: with status 0.
// Otherwise the crash goes on as it would have: to whatever handled the signal before, or
// to the default, which ends the process (with a core dump) once this handler returns.
void OnCrash(int signal) {
  const int savedErrno = errno;
  PassOnHeldStandardError();
  if (XServerGone()) {
    EndAsTheDisplayWent(LostDisplay::X11);
  }
  for (std::size_t i = 0; i < std::size(kCrashSignals); ++i) {
    if (kCrashSignals[i] == signal) {
      ::sigaction(signal, &CrashActionsBefore[i], nullptr);
    }
  }
  ::raise(signal);
  errno = savedErrno;
}

// Qt's X11 support calls exit(1) when the X server goes away while it starts.
void EndWithZeroIfTheServerWentAway() {
  if (CurrentStage.load() != kOff && XServerGone()) {
    PassOnHeldStandardError();
    EndAsTheDisplayWent(LostDisplay::X11); // already inside exit(): calling it again is undefined
  }
}

// Which display platforms Qt tries, from QT_QPA_PLATFORM and WAYLAND_DISPLAY as they are
// now: unless told otherwise, Wayland where a Wayland display is named, then X11.
struct TriedPlatforms {
  bool wayland;
  bool x11;
};
TriedPlatforms PlatformsQtTries() {
  const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
  return {platform.contains(QLatin1String("wayland")) ||
              (platform.isEmpty() && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")),
          platform.contains(QLatin1String("xcb")) || platform.isEmpty()};
}

enum class XAnswer { Answers, Refuses, DoesNotAnswer, Unknown };

// Whether the X server that DISPLAY names answers, asked of it directly, and where it
// refuses the connection, what it said: Qt says it could not connect whatever stopped it,
// a missing descriptor or library included.
XAnswer AskXDisplay(std::string *said) {
#ifdef CHARGE_HAVE_XCB
  // libxcb writes the server's refusal on standard error, and keeps nothing of it.
  std::fflush(stderr);
  const int saved = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
  const int written = ::memfd_create("x11-refusal", MFD_CLOEXEC);
  const bool capturing = saved >= 0 && written >= 0 && ::dup2(written, STDERR_FILENO) >= 0;
  xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
  const bool answers = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  if (capturing) {
    ::dup2(saved, STDERR_FILENO);
    char text[512];
    const ssize_t got = ::pread(written, text, sizeof text, 0);
    said->assign(text, got > 0 ? static_cast<std::size_t>(got) : 0);
  }
  for (const int fd : {saved, written}) {
    if (fd >= 0) {
      ::close(fd);
    }
  }
  while (!said->empty() && std::isspace(static_cast<unsigned char>(said->back()))) {
    said->pop_back();
  }
  if (answers) {
    return XAnswer::Answers;
  }
  return said->empty() ? XAnswer::DoesNotAnswer : XAnswer::Refuses;
#else
  static_cast<void>(said);
  return XAnswer::Unknown;
#endif
}

// Says "no display" only where no display answers: Qt says it could not connect whatever
// stopped it. Ends start-up with what stopped it otherwise, or returns.
void EndStartUpUnlessNoDisplayAnswers() {
  if (std::string shortNow = ShortNow(); !shortNow.empty()) {
    EndStartUp(Program, shortNow);
  }
  const QString x11 = qEnvironmentVariable("DISPLAY");
  if (!PlatformsQtTries().x11 || x11.isEmpty()) {
    return;
  }
  std::string said;
  switch (AskXDisplay(&said)) {
  case XAnswer::Answers:
    EndStartUp(Program, QStringLiteral(
                            "the X display \"%1\" (DISPLAY) answers, but Qt could not start on it")
                            .arg(PrintableDisplayName(x11))
                            .toLocal8Bit()
                            .toStdString());
  case XAnswer::Refuses:
    // What the server said is all there is to say; Qt's advice about plugins is not.
    HeldStandardError::Discard();
    EndStartUp(Program, QStringLiteral("the X server of the display \"%1\" (DISPLAY) refused the "
                                       "connection, saying \"%2\"")
                            .arg(PrintableDisplayName(x11),
                                 PrintableDisplayName(QString::fromLocal8Bit(said)))
                            .toLocal8Bit()
                            .toStdString());
  case XAnswer::DoesNotAnswer:
  case XAnswer::Unknown: return;
  }
}

// The system's reason, in brackets after Qt's words.
std::string Reason(const QString &message) {
  const qsizetype open = message.indexOf(u'(');
  const qsizetype close = message.lastIndexOf(u')');
  return open >= 0 && close > open ? message.mid(open + 1, close - open - 1).toStdString()
                                   : std::string("the system refused it");
}

void OnMessage(QtMsgType type, const QMessageLogContext &context, const QString &message) {
  const int stage = CurrentStage.load();
  // Qt gives up on start-up with a fatal message before it has a platform.
  if (stage == kOpeningDisplay && type == QtFatalMsg && QGuiApplication::platformName().isEmpty()) {
    EndStartUpUnlessNoDisplayAnswers();
    // No display: the one line says all that Qt's advice would.
    HeldStandardError::Discard();
    const std::string line = NoDisplayLine(Program);
    WriteAll(STDERR_FILENO, line.data(), line.size());
    // No application exists to end in order, and Qt's half-made one must not be torn down.
    std::_Exit(0);
  }
  if (stage == kOpeningDisplay && type == QtFatalMsg) {
    PassOnHeldStandardError(); // any other fatal error is Qt's to tell, in its own words
  }
  if (stage != kOff) {
    switch (WhatQtSays(message)) {
    case QtSays::ThreadNotStarted:
      if (type == QtWarningMsg || type == QtCriticalMsg) {
        EndStartUp(Program, NoThreadText(Reason(message)));
      }
      break;
    // As at any other moment, and what start-up wrote first.
    case QtSays::X11ConnectionBroke:
      PassOnHeldStandardError();
      EndAsTheDisplayWent(LostDisplay::X11);
    case QtSays::WaylandConnectionBroke:
      PassOnHeldStandardError();
      EndAsTheDisplayWent(LostDisplay::Wayland);
    case QtSays::Other: break;
    }
  }
  if (PreviousHandler) {
    PreviousHandler(type, context, message);
  } else {
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
  }
}
} // namespace

std::string ProgramName(const char *programPath) {
  std::string name = programPath ? programPath : "";
  if (const auto slash = name.rfind('/'); slash != std::string::npos) {
    name.erase(0, slash + 1);
  }
  return name;
}

void EndStartUp(const std::string &program, const std::string &what) {
  std::fflush(nullptr);
  PassOnHeldStandardError();
  const std::string line = program + ": cannot start: " + what + ".\n";
  WriteAll(STDERR_FILENO, line.data(), line.size());
  std::_Exit(0);
}

std::string NoDisplayLine(const std::string &program) {
  const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
  const QString x11 = PrintableDisplayName(qEnvironmentVariable("DISPLAY"));
  const QString wayland = PrintableDisplayName(qEnvironmentVariable("WAYLAND_DISPLAY"));
  const auto [triedWayland, triedX11] = PlatformsQtTries();

  QString what;
  if (triedX11 && !triedWayland && x11.isEmpty() && wayland.isEmpty()) {
    what = QStringLiteral("neither DISPLAY nor WAYLAND_DISPLAY is set");
  } else {
    QStringList failed;
    if (triedWayland) {
      failed << (wayland.isEmpty()
                     ? QStringLiteral("WAYLAND_DISPLAY is not set")
                     : QStringLiteral("cannot open the Wayland display \"%1\" (WAYLAND_DISPLAY)")
                           .arg(wayland));
    }
    if (triedX11) {
      failed << (x11.isEmpty()
                     ? QStringLiteral("DISPLAY is not set")
                     : QStringLiteral("cannot open the X display \"%1\" (DISPLAY)").arg(x11));
    }
    if (failed.isEmpty()) {
      failed << QStringLiteral("cannot start the display platform \"%1\" (QT_QPA_PLATFORM)")
                    .arg(PrintableDisplayName(platform));
    }
    what = failed.join(QStringLiteral(", and "));
  }
  const QString name = QString::fromLocal8Bit(program);
  return QStringLiteral("%1: no display: %2. Start %1 from a desktop session, or set DISPLAY to a "
                        "running X server (for example DISPLAY=:0).\n")
      .arg(name, what)
      .toLocal8Bit()
      .toStdString();
}

StartUpFilter::StartUpFilter(std::string program) {
  Program = std::move(program);
  static const bool atExit = std::atexit(&EndWithZeroIfTheServerWentAway) == 0;
  static_cast<void>(atExit);
  held_.emplace();
  for (std::size_t i = 0; i < std::size(kCrashSignals); ++i) {
    struct sigaction action {};
    action.sa_handler = &OnCrash;
    sigemptyset(&action.sa_mask);
    ::sigaction(kCrashSignals[i], &action, &CrashActionsBefore[i]);
  }
  CurrentStage = kOpeningDisplay;
  PreviousHandler = qInstallMessageHandler(&OnMessage);
}

void StartUpFilter::DisplayOpened() {
  CurrentStage = kBuilding;
  held_.reset();
}

StartUpFilter::~StartUpFilter() {
  qInstallMessageHandler(PreviousHandler);
  CurrentStage = kOff;
  held_.reset();
  for (std::size_t i = 0; i < std::size(kCrashSignals); ++i) {
    ::sigaction(kCrashSignals[i], &CrashActionsBefore[i], nullptr);
  }
}
