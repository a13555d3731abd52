#include "app/application.h"

#include "app/application_title.h"
#include "app/display_check.h"
#include "app/end_process.h"
#include "app/report_error.h"
#include "app/session_signals.h"
#include "app/x11_session.h"
#include "calc/errors.h"
#include "calc/float_environment.h"
#include "resources/main_icon.h"

#include <QDir>
#include <QFont>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QWidget>

namespace {
TApplication *theApplication = nullptr;
}

TApplication::TApplication(const char *programPath)
    : ProgramArguments(programPath), QApplication(argc, argv) {
  theApplication = this;
  title_ =
      DeriveApplicationTitle(QDir::toNativeSeparators(applicationFilePath()), QDir::separator());
  setWindowIcon(
      QIcon(QPixmap::fromImage(QImage(reinterpret_cast<const uchar *>(main_icon::kPixels),
                                      main_icon::kSize, main_icon::kSize, QImage::Format_ARGB32))));
  // Text fields would otherwise lay out their (empty) text in a default face the window
  // never shows, loading a font for nothing.
  setFont(QFont(QStringLiteral("MS Sans Serif")), "QLineEdit");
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
  auto displayCheck = std::make_unique<DisplayCheck>(programPath);
  TApplication application(programPath);
  displayCheck.reset();
  AnswerSessionSignals();
  EndWithZeroWhenTheDisplayGoes();
  try {
    application.SetMainForm(makeMainForm());
    // Closing the main window (window manager, taskbar) closes the last window and so
    // ends the loop; so does the end of the session.
    application.MainForm()->show();
    QApplication::exec();
  } catch (const calc::Exception &error) {
    ReportError(error);
  } catch (...) {
    ReportError(calc::Exception(""));
  }
  EndProcess(0);
}
