#include "shell/report_error.h"

#include "calc/float_environment.h"
#include "controls/compositor_modality.h"
#include "controls/control_errors.h"
#include "controls/form.h"
#include "shell/application_object.h"
#include "shell/control_marks.h"
#include "shell/error_box.h"
#include "shell/other_windows_disabled.h"
#include "shell/x11_session.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <new>

namespace {
int BoxesShown = 0;

// Counted from the box's showing until it is answered, or until it goes, whichever is first.
struct CountedAsShown {
  CountedAsShown() { ++BoxesShown; }
  void End() {
    if (counted_) {
      --BoxesShown;
      counted_ = false;
    }
  }
  ~CountedAsShown() { End(); }
  CountedAsShown(const CountedAsShown &) = delete;
  CountedAsShown &operator=(const CountedAsShown &) = delete;

private:
  bool counted_ = true;
};
} // namespace

bool ErrorBoxShown() { return BoxesShown > 0; }

QString ErrorBoxText(const QString &message) {
  if (!message.isEmpty() && message.back().unicode() > u'.') {
    return message + u'.';
  }
  return message;
}

void ReportError(const calc::Exception &error) {
  calc::ResetFloatingPointState();
  // The press that led here ends: the pressed control does not get the mouse back.
  CancelMouseCapture();
  if (QWidget *captor = QWidget::mouseGrabber()) {
    captor->releaseMouse();
  }

  QPointer<QWidget> focus = QApplication::focusWidget();
  QPointer<QWidget> active = QApplication::activeWindow();

  // The whole message, NULs included (what() would end it at the first), every character
  // of it visible.
  ErrorBox box(TApplication::Title(),
               MarkControlCharacters(ErrorBoxText(QString::fromStdString(error.message()))));
  box.setObjectName(QStringLiteral("ErrorBox"));
  box.setWindowModality(Qt::ApplicationModal);
  KeepEmptyTitleEmpty(box);
  // The program's one taskbar entry is its main window's, and the box belongs to it;
  // before there is one, the box stands alone with an entry of its own.
  if (const TApplication *application = TApplication::Instance();
      application && application->MainForm() && application->MainForm()->isVisible()) {
    KeepOffTheTaskbar(box);
    box.SetOwner(application->MainForm());
    GiveTheKeyboardBackOnWayland(box, *application->MainForm());
    SayModalToTheCompositor(box);
  }
  {
    // The windows take input again as the box is answered, before its loop ends: a click
    // that the window system queued right behind the answering key is then theirs.
    OtherWindowsDisabled disabled(box);
    CountedAsShown shown;
    QObject::connect(&box, &QDialog::finished, [&disabled, &shown] {
      shown.End();
      disabled.Release();
    });
    box.exec();
  }

  if (active) {
    active->activateWindow();
  }
  if (focus) {
    focus->setFocus(Qt::OtherFocusReason);
  }
}

void ReportEscapedError() {
  try {
    throw;
  } catch (const calc::Exception &error) {
    ReportError(error);
  } catch (const std::bad_alloc &) {
    ReportError(EOutOfMemory());
  } catch (...) {
    ReportError(calc::Exception(""));
  }
}
