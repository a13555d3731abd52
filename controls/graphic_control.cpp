#include "controls/graphic_control.h"

#include "controls/accessibility.h"

#include <QMouseEvent>

#include <optional>

namespace {
std::optional<TMouseButton> ToMouseButton(Qt::MouseButton button) {
  switch (button) {
  case Qt::LeftButton: return TMouseButton::mbLeft;
  case Qt::RightButton: return TMouseButton::mbRight;
  case Qt::MiddleButton: return TMouseButton::mbMiddle;
  default: return std::nullopt;
  }
}
} // namespace

TGraphicControl::TGraphicControl(QWidget *owner, const QString &name, const QRect &bounds)
    : QWidget(owner) {
  // Before anything names the control: Qt makes and keeps a control's accessible
  // interface the first time the control reports a change.
  InstallAccessibleControls();
  setObjectName(name);
  setGeometry(bounds);
  setMouseTracking(true); // moves without a button held still count
  setFocusPolicy(Qt::NoFocus);
}

void TGraphicControl::SetVisible(bool visible) {
  if (isVisibleTo(parentWidget()) == visible) {
    return;
  }
  setVisible(visible);
}

void TGraphicControl::mouseMoveEvent(QMouseEvent *event) {
  if (OnMouseMove) {
    const QPoint at = event->position().toPoint();
    OnMouseMove(this, TShiftState::FromMouseEvent(*event), at.x(), at.y());
  }
}

void TGraphicControl::RaiseMouseDown(QMouseEvent *event, bool secondOfDoubleClick) {
  const auto button = ToMouseButton(event->button());
  if (!button) {
    return;
  }
  if (*button == TMouseButton::mbLeft) {
    leftPressedHere_ = !secondOfDoubleClick;
  }
  if (OnMouseDown) {
    TShiftState shift = TShiftState::FromMouseEvent(*event);
    if (secondOfDoubleClick) {
      shift << TShiftFlag::ssDouble;
    }
    const QPoint at = event->position().toPoint();
    OnMouseDown(this, *button, shift, at.x(), at.y());
  }
}

void TGraphicControl::mousePressEvent(QMouseEvent *event) { RaiseMouseDown(event, false); }

// Qt delivers the second press of a double-click as this event alone. It is a press
// like any other, but its release clicks nothing: a double-click clicks once.
void TGraphicControl::mouseDoubleClickEvent(QMouseEvent *event) { RaiseMouseDown(event, true); }

void TGraphicControl::mouseReleaseEvent(QMouseEvent *event) {
  if (event->button() != Qt::LeftButton) {
    return;
  }
  const bool wasPressedHere = leftPressedHere_;
  leftPressedHere_ = false;
  if (wasPressedHere && rect().contains(event->position().toPoint()) && OnClick) {
    OnClick(this);
  }
}
