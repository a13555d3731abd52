#pragma once
// What Qt says while the program starts, and how start-up ends when it cannot go on.
// Opening the display is the one step that can fail before there is any window to report
// it in: left to itself, Qt then prints a page of advice about its plugins and aborts with
// a core dump. And Qt starts a thread and then waits for it to answer: should the thread not
// start, Qt says so and waits for good.

#include "app/standard_streams.h"

#include <optional>
#include <string>

// The program's name in its messages: the file name of the path it was started by.
std::string ProgramName(const char *programPath);

// Ends a start-up that cannot go on as every failed start-up ends, with status 0: first what
// start-up wrote on standard error so far, then one line, "<program>: cannot start: <what>."
// Nothing is torn down on the way: Qt may be half made.
[[noreturn]] void EndStartUp(const std::string &program, const std::string &what);

// The line written when no display opens, for a program of this name, from the variables
// that choose the display (QT_QPA_PLATFORM, DISPLAY, WAYLAND_DISPLAY) as they are now.
std::string NoDisplayLine(const std::string &program);

// One Qt message handler for start-up, from before the application object is made until
// the main window is built; one at a time.
//
// Until DisplayOpened(), standard error is held back. Should Qt open no display, the process
// writes one line on standard error and ends with status 0: where no display answers, the
// line names the display it could not open and how to get one; where the X server refuses
// the connection, what the server said; where one answers, what start-up wrote follows,
// and the line names what stopped it (a limit of the process, or Qt itself). Should the
// display go away meanwhile, the process ends as at any other moment (display_loss.h), with
// what start-up wrote first, however Qt gives up: by saying so, by exit() or by a crash.
// Needs WatchForTheDisplayGoing first, and passes on to its handler.
//
// Until it is destroyed, Qt's word that a thread could not start ends start-up, naming what
// is missing: until the loop runs, every thread Qt starts is one that start-up waits for.
class StartUpFilter {
public:
  explicit StartUpFilter(std::string program);
  ~StartUpFilter();
  StartUpFilter(const StartUpFilter &) = delete;
  StartUpFilter &operator=(const StartUpFilter &) = delete;

  // The application object exists: what was held is passed on, Qt's own end is its own.
  void DisplayOpened();

private:
  std::optional<HeldStandardError> held_;
};
