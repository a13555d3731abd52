/*
 * Converts the Qt mouse and keyboard state into shift flags, and resolves a colour either from the
 * application's active palette role or from its stored RGB values.
 */
#include "controls/vcl_types.h"

#include <QGuiApplication>
#include <QMouseEvent>

TShiftState TShiftState::FromMouseEvent(const QMouseEvent &event) {
  TShiftState shift;
  // The buttons held during the event, not the one that caused it, so a left-button release
  // carries no ssLeft.
  const Qt::MouseButtons buttons = event.buttons();
  const Qt::KeyboardModifiers modifiers = event.modifiers();
  if (modifiers & Qt::ShiftModifier) {
    shift << TShiftFlag::ssShift;
  }
  if (modifiers & Qt::AltModifier) {
    shift << TShiftFlag::ssAlt;
  }
  if (modifiers & Qt::ControlModifier) {
    shift << TShiftFlag::ssCtrl;
  }
  if (buttons & Qt::LeftButton) {
    shift << TShiftFlag::ssLeft;
  }
  if (buttons & Qt::RightButton) {
    shift << TShiftFlag::ssRight;
  }
  if (buttons & Qt::MiddleButton) {
    shift << TShiftFlag::ssMiddle;
  }
  return shift;
}

QColor TColor::Resolve() const {
  if (system_) {
    return QGuiApplication::palette().color(QPalette::Active, role_);
  }
  return QColor(r_, g_, b_);
}
