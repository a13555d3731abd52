/*
 * Shows a calc::Exception's message in an application-modal critical box under the application's
 * title. It first resets the floating-point state and ends any mouse capture, then gives
 * activation and focus back to the window and widget that had them.
 */
#include "app/report_error.h"

#include "app/application.h"
#include "calc/float_environment.h"
#include "controls/form.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

QString ErrorBoxText(const QString &message) {
  // "Division by zero" gains a full stop; "Overflow!" and "Done." keep their ending, since '!' and
  // '.' are not above '.'; an empty message stays empty.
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

  // QPointer reads as null if the widget is deleted while the box runs.
  QPointer<QWidget> focus = QApplication::focusWidget();
  QPointer<QWidget> active = QApplication::activeWindow();

  QMessageBox box(QMessageBox::Critical, TApplication::Title(),
                  ErrorBoxText(QString::fromUtf8(error.what())), QMessageBox::Ok);
  box.setObjectName(QStringLiteral("ErrorBox"));
  box.setWindowModality(Qt::ApplicationModal);
  box.exec();

  if (active) {
    active->activateWindow();
  }
  if (focus) {
    focus->setFocus(Qt::OtherFocusReason);
  }
}
