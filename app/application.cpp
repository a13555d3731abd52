#include "app/application.h"

#include "app/display_check.h"
#include "app/font_check.h"
#include "app/session_signals.h"
#include "app/start_up_failure.h"
#include "app/start_up_resources.h"
#include "app/thread_start_watch.h"
#include "calc/errors.h"
#include "calc/float_environment.h"
#include "controls/fonts.h"
#include "shell/application_object.h"
#include "shell/end_process.h"
#include "shell/report_error.h"
#include "shell/x11_session.h"

#include <QFont>
#include <QWidget>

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
} // namespace

void RunApplication(const char *programPath, const MainFormFactory &makeMainForm) {
  calc::ResetFloatingPointState();
  StopTheLoopOnSessionSignals();
  if (const std::string missing = MissingForStartUp(); !missing.empty()) {
    EndStartUp(ProgramName(programPath), missing);
  }
  auto threadStarts = std::make_unique<ThreadStartWatch>(ProgramName(programPath));
  auto displayCheck = std::make_unique<DisplayCheck>(programPath);
  TApplication application(programPath);
  displayCheck.reset();
  EndWithZeroWhenTheDisplayGoes();
  try {
    {
      RegisterFontSubstitutes();
      WarnWithoutAFontForTheCaptions(ProgramName(programPath));
      const WindowFontWhileBuilding font;
      application.SetMainForm(makeMainForm());
    }
    threadStarts.reset();
    // Closing the main window (window manager, taskbar) closes the last window and so
    // ends the loop; so does the end of the session.
    application.MainForm()->show();
    AnswerSessionSignals();
    QApplication::exec();
  } catch (const calc::Exception &error) {
    ReportError(error);
  } catch (...) {
    ReportError(calc::Exception(""));
  }
  EndProcess(0);
}
