#include "app/display_check.h"

#include "app/start_up_failure.h"
#include "app/start_up_resources.h"
#include "app/write_all.h"
#include "app/x11_display_probe.h"

#include <QGuiApplication>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {
DisplayCheck *ActiveCheck = nullptr;

// A display name is the environment's: it may hold anything, a line break included.
QString Printable(QString text) {
  for (QChar &c : text) {
    if (c.category() == QChar::Other_Control) {
      c = u'?';
    }
  }
  return text;
}

// Says "no display" only where no display answers: Qt says it could not connect whatever
// stopped it. Returns what stopped it otherwise, or an empty text.
std::string WhyNoDisplayOpened() {
  if (std::string shortNow = ShortNow(); !shortNow.empty()) {
    return shortNow;
  }
  const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
  const QString x11 = qEnvironmentVariable("DISPLAY");
  const bool triedX11 = platform.contains(QLatin1String("xcb")) || platform.isEmpty();
  if (triedX11 && !x11.isEmpty() && AskXDisplay() == XDisplayAnswer::Answers) {
    return QStringLiteral("the X display \"%1\" (DISPLAY) answers, but Qt could not start on it")
        .arg(Printable(x11))
        .toLocal8Bit()
        .toStdString();
  }
  return {};
}
} // namespace

std::string NoDisplayLine(const std::string &program) {
  const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
  const QString x11 = Printable(qEnvironmentVariable("DISPLAY"));
  const QString wayland = Printable(qEnvironmentVariable("WAYLAND_DISPLAY"));
  // Unless told otherwise, Qt tries Wayland where a Wayland display is named, then X11.
  const bool triedWayland =
      platform.contains(QLatin1String("wayland")) || (platform.isEmpty() && !wayland.isEmpty());
  const bool triedX11 = platform.contains(QLatin1String("xcb")) || platform.isEmpty();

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
                    .arg(Printable(platform));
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

DisplayCheck::DisplayCheck(const char *programPath) : program_(ProgramName(programPath)) {
  held_.emplace();
  ActiveCheck = this;
  previousHandler_ = qInstallMessageHandler(&DisplayCheck::OnMessage);
}

DisplayCheck::~DisplayCheck() {
  qInstallMessageHandler(previousHandler_);
  ActiveCheck = nullptr;
  held_.reset();
}

void DisplayCheck::OnMessage(QtMsgType type, const QMessageLogContext &context,
                             const QString &message) {
  DisplayCheck *check = ActiveCheck;
  // Qt gives up on start-up with a fatal message before it has a platform.
  if (type == QtFatalMsg && check && QGuiApplication::platformName().isEmpty()) {
    if (const std::string why = WhyNoDisplayOpened(); !why.empty()) {
      EndStartUp(check->program_, why);
    }
    // No display: the one line says all that Qt's advice would.
    HeldStandardError::Discard();
    const std::string line = NoDisplayLine(check->program_);
    WriteAll(STDERR_FILENO, line.data(), line.size());
    // No application exists to end in order, and Qt's half-made one must not be torn down.
    std::_Exit(0);
  }
  if (type == QtFatalMsg && check) {
    check->held_.reset(); // any other fatal error is Qt's to tell, in its own words
  }
  if (check && check->previousHandler_) {
    check->previousHandler_(type, context, message);
  } else {
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
  }
}
