#include "shell/report_error.h"

#include "calc/float_environment.h"
#include "controls/form.h"
#include "shell/application_object.h"
#include "shell/control_marks.h"
#include "shell/error_box.h"
#include "shell/x11_session.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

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
  // The program's one taskbar entry is its main window's; before there is one, the box is.
  if (const TApplication *application = TApplication::Instance();
      application && application->MainForm() && application->MainForm()->isVisible()) {
    KeepOffTheTaskbar(box);
    KeepOverItsOwnerOnWayland(box, *application->MainForm());
  }
  box.exec();

  if (active) {
    active->activateWindow();
  }
  if (focus) {
    focus->setFocus(Qt::OtherFocusReason);
  }
}
