/*
 * Builds a self-drawing control on its owner and turns the form's routed mouse calls into handler
 * events: a left press arms a click, and only the next left release inside the control's rectangle
 * fires OnClick.
 */
#include "controls/graphic_control.h"

#include "controls/accessibility.h"

TGraphicControl::TGraphicControl(QWidget *owner, const QString &name, const QRect &bounds)
    : QWidget(owner) {
  // Before anything names the control: Qt makes and keeps a control's accessible
  // interface the first time the control reports a change.
  InstallAccessibleControls();
  setObjectName(name);
  setGeometry(bounds);
  setFocusPolicy(Qt::NoFocus);
}

void TGraphicControl::SetVisible(bool visible) {
  // Visibility is judged relative to the parent, so a control counts as shown while its window is
  // hidden, and an unchanged value sends nothing to Qt.
  if (isVisibleTo(parentWidget()) == visible) {
    return;
  }
  setVisible(visible);
}

void TGraphicControl::MouseMove(TShiftState shift, QPoint at) {
  if (OnMouseMove) {
    OnMouseMove(this, shift, at.x(), at.y());
  }
}

void TGraphicControl::MouseDown(TMouseButton button, TShiftState shift, QPoint at) {
  if (button == TMouseButton::mbLeft) {
    leftPressedHere_ = !shift.Contains(TShiftFlag::ssDouble);
  }
  if (OnMouseDown) {
    OnMouseDown(this, button, shift, at.x(), at.y());
  }
}

void TGraphicControl::MouseUp(TMouseButton button, TShiftState, QPoint at) {
  if (button != TMouseButton::mbLeft) {
    return;
  }
  const bool wasPressedHere = leftPressedHere_;
  leftPressedHere_ = false;
  if (wasPressedHere && rect().contains(at) && OnClick) {
    OnClick(this);
  }
}
