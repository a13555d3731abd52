#include "app/application.h"

#include "app/application_title.h"
#include "app/display_check.h"
#include "app/end_process.h"
#include "app/font_check.h"
#include "app/report_error.h"
#include "app/session_signals.h"
#include "app/start_up_failure.h"
#include "app/start_up_resources.h"
#include "app/thread_start_watch.h"
#include "app/x11_session.h"
#include "calc/errors.h"
#include "calc/float_environment.h"
#include "controls/fonts.h"
#include "resources/main_icon.h"

#include <QDir>
#include <QFont>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QWidget>

namespace {
TApplication *theApplication = nullptr;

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

TApplication::TApplication(const char *programPath)
    : ProgramArguments(programPath), QApplication(argc, argv) {
  theApplication = this;
  title_ =
      DeriveApplicationTitle(QDir::toNativeSeparators(applicationFilePath()), QDir::separator());
  setWindowIcon(
      QIcon(QPixmap::fromImage(QImage(reinterpret_cast<const uchar *>(main_icon::kPixels),
                                      main_icon::kSize, main_icon::kSize, QImage::Format_ARGB32))));
  // Lets desktops (Wayland ones above all) match the window to its menu entry.
  setDesktopFileName(QStringLiteral("io.github.chargetime.Charge"));
  caretRest_ = std::make_unique<CaretRest>();
}

TApplication::~TApplication() {
  mainForm_.reset();
  caretRest_.reset();
  theApplication = nullptr;
}

TApplication *TApplication::Instance() { return theApplication; }

QString TApplication::Title() { return theApplication ? theApplication->title_ : QString(); }

void TApplication::SetMainForm(std::unique_ptr<QWidget> form) {
  mainForm_ = std::move(form);
  mainForm_->setWindowTitle(title_);
  KeepEmptyTitleEmpty(*mainForm_);
}

void TApplication::DestroyMainForm() { mainForm_.reset(); }

bool TApplication::notify(QObject *receiver, QEvent *event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const calc::Exception &error) {
    ReportError(error);
  } catch (const std::exception &) {
    ReportError(calc::Exception(""));
  }
  return true;
}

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
