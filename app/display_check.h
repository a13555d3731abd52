#pragma once
// Opening the display is the one step of start-up that can fail before there is any window
// to report it in. Left to itself, Qt then prints a page of advice about its plugins and
// aborts with a core dump.

#include <QtGlobal>

#include <cstdio>
#include <string>

// Held while the application object is made. Should Qt open no display, the process writes
// one line on standard error naming the display it could not open and how to get one, and
// ends with status 0, as any start-up that fails does. Whatever start-up writes on
// standard error meanwhile is held back, and passed on once the display is open.
class DisplayCheck {
public:
  explicit DisplayCheck(const char *programPath);
  ~DisplayCheck();
  DisplayCheck(const DisplayCheck &) = delete;
  DisplayCheck &operator=(const DisplayCheck &) = delete;

private:
  static void OnMessage(QtMsgType type, const QMessageLogContext &context, const QString &message);
  void ReleaseStandardError();

  std::string program_;
  QtMessageHandler previousHandler_ = nullptr;
  int standardError_ = -1; // the real standard error while start-up writes to held_
  std::FILE *held_ = nullptr;
};

// The line written when no display opens, for a program of this name, from the variables
// that choose the display (QT_QPA_PLATFORM, DISPLAY, WAYLAND_DISPLAY) as they are now.
std::string NoDisplayLine(const std::string &program);
