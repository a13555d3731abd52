#include "app/application.h"

#include "app/qt_worker_thread.h"
#include "app/session_signals.h"
#include "app/standard_streams.h"
#include "app/start_up_filter.h"
#include "app/start_up_resources.h"
#include "calc/float_environment.h"
#include "controls/fonts.h"
#include "shell/application_object.h"
#include "shell/display_loss.h"
#include "shell/end_process.h"
#include "shell/report_error.h"

#include <QFont>
#include <QFontMetrics>
#include <QWidget>

#include <cstdio>

namespace {
// A text field lays out its first, empty text in the application's font before it takes
// the window's own: left at the desktop's, that loads a face the window never shows. So
// the window's font is the application's while the window is built; error boxes get the
// desktop's back.
class WindowFontWhileBuilding {
public:
  WindowFontWhileBuilding() : desktop_(QApplication::font()) {
    QApplication::setFont(MakeFont(kWindowFont));
  }
  ~WindowFontWhileBuilding() { QApplication::setFont(desktop_); }
  WindowFontWhileBuilding(const WindowFontWhileBuilding &) = delete;
  WindowFontWhileBuilding &operator=(const WindowFontWhileBuilding &) = delete;

private:
  QFont desktop_;
};

// The scripts of the captions in both languages: Latin and Cyrillic letters and digits.
constexpr const char16_t *kCaptionLetters = u"Calculate Расчитать Ёё 0123456789";

bool Shows(const QFont &font, const QString &text) {
  const QFontMetrics metrics(font);
  for (const char32_t character : text.toUcs4()) {
    if (character != U' ' && !metrics.inFontUcs4(character)) {
      return false;
    }
  }
  return true;
}

// Where no installed font shows the window's letters (no fonts at all, or none with
// Cyrillic), every caption is a row of boxes that overflows its place. The program still
// starts, but says why in one line, as a warning of the program's name.
void WarnWithoutAFontForTheCaptions(const std::string &program) {
  if (Shows(MakeFont(kWindowFont), QString::fromUtf16(kCaptionLetters))) {
    return;
  }
  std::fprintf(
      stderr,
      "%s: warning: no installed font shows the captions' letters (Latin and Cyrillic), so "
      "they show as boxes; install a font such as Liberation Sans (fonts-liberation).\n",
      program.c_str());
}
} // namespace

void RunApplication(const char *programPath, const MainFormFactory &makeMainForm) {
  OpenStandardStreams();
  calc::ResetFloatingPointState();
  StopTheLoopOnSessionSignals();
  const std::string program = ProgramName(programPath);
  if (const std::string missing = MissingForStartUp(); !missing.empty()) {
    EndStartUp(program, missing);
  }
  WatchForTheDisplayGoing(program);
  LeaveQtsGuiPoolOff();
  auto filter = std::make_unique<StartUpFilter>(program);
  TApplication application(programPath);
  filter->DisplayOpened();
  StartQtsOneWorkerThread();
  EndWithZeroWhenTheXServerGoes();
  try {
    {
      RegisterFontSubstitutes();
      WarnWithoutAFontForTheCaptions(program);
      const WindowFontWhileBuilding font;
      application.SetMainForm(makeMainForm());
    }
    filter.reset();
    // Closing the main window (window manager, taskbar) closes the last window and so
    // ends the loop; so does the end of the session.
    application.MainForm()->show();
    AnswerSessionSignals();
    QApplication::exec();
  } catch (...) {
    ReportEscapedError();
  }
  EndProcess(0);
}
