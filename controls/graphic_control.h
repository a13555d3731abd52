#pragma once
// Controls that draw themselves on the window (shapes, labels, pictures). They stack
// in creation order and take the mouse by their whole rectangle, whatever they draw.

#include "controls/vcl_types.h"

#include <QAccessible>
#include <QWidget>

#include <functional>

class TGraphicControl : public QWidget {
public:
  TGraphicControl(QWidget *owner, const QString &name, const QRect &bounds);

  TMouseMoveEvent OnMouseMove;
  TMouseEvent OnMouseDown;
  TNotifyEvent OnClick;

  // Shown or hidden; setting the value it already has does nothing. Handlers use this;
  // Qt's setVisible is left to building the window.
  void SetVisible(bool visible);

  // What assistive technology makes of the control: its role, its name when that is
  // not simply its caption, and what its press action does, if it has one.
  QAccessible::Role AccessibleRole = QAccessible::Client;
  std::function<QString()> AccessibleName;
  std::function<void()> AccessiblePress;

  // Mouse input as the form routes it (mouse_router.h), at the control's own coordinates.
  // The second press of a double-click carries ssDouble: it raises OnMouseDown like any
  // press but arms no click, so a double-click clicks once.
  void MouseDown(TMouseButton button, TShiftState shift, QPoint at);
  void MouseMove(TShiftState shift, QPoint at);
  void MouseUp(TMouseButton button, TShiftState shift, QPoint at);

private:
  bool leftPressedHere_ = false;
};
