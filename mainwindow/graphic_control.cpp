#include "mainwindow/graphic_control.h"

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
  setObjectName(name);
  setGeometry(bounds);
  setMouseTracking(true); // moves without a button held still count
  setFocusPolicy(Qt::NoFocus);
}

void TGraphicControl::SetVisible(bool visible) {
  if (isVisibleTo(parentWidget()) == visible) return;
  setVisible(visible);
}

void TGraphicControl::mouseMoveEvent(QMouseEvent *event) {
  if (OnMouseMove) {
    const QPoint at = event->position().toPoint();
    OnMouseMove(this, TShiftState::FromMouseEvent(*event), at.x(), at.y());
  }
}

void TGraphicControl::mousePressEvent(QMouseEvent *event) {
  const auto button = ToMouseButton(event->button());
  if (!button) return;
  if (*button == TMouseButton::mbLeft) leftPressedHere_ = true;
  if (OnMouseDown) {
    const QPoint at = event->position().toPoint();
    OnMouseDown(this, *button, TShiftState::FromMouseEvent(*event), at.x(), at.y());
  }
}

// Qt delivers the second press of a double-click as a press (handled above) followed
// by this event. The second release then clicks nothing: a double-click clicks once.
void TGraphicControl::mouseDoubleClickEvent(QMouseEvent *) { leftPressedHere_ = false; }

void TGraphicControl::mouseReleaseEvent(QMouseEvent *event) {
  if (event->button() != Qt::LeftButton) return;
  const bool wasPressedHere = leftPressedHere_;
  leftPressedHere_ = false;
  if (wasPressedHere && rect().contains(event->position().toPoint()) && OnClick) OnClick(this);
}
