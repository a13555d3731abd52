#pragma once
// Opening the display is the one step of start-up that can fail before there is any window
// to report it in. Left to itself, Qt then prints a page of advice about its plugins and
// aborts with a core dump.

#include "app/held_standard_error.h"

#include <QtGlobal>

#include <optional>
#include <string>

// Held while the application object is made. Should Qt open no display, the process writes
// one line on standard error and ends with status 0, as any start-up that fails does: where
// no display answers, the line names the display it could not open and how to get one;
// where one answers, what start-up wrote follows, and the line names what stopped it (a
// limit of the process, or Qt itself). Whatever start-up writes on standard error meanwhile
// is held back, and passed on once the display is open or the process ends otherwise.
class DisplayCheck {
public:
  explicit DisplayCheck(const char *programPath);
  ~DisplayCheck();
  DisplayCheck(const DisplayCheck &) = delete;
  DisplayCheck &operator=(const DisplayCheck &) = delete;

private:
  static void OnMessage(QtMsgType type, const QMessageLogContext &context, const QString &message);

  std::string program_;
  std::optional<HeldStandardError> held_;
  QtMessageHandler previousHandler_ = nullptr;
};

// The line written when no display opens, for a program of this name, from the variables
// that choose the display (QT_QPA_PLATFORM, DISPLAY, WAYLAND_DISPLAY) as they are now.
std::string NoDisplayLine(const std::string &program);
