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

protected:
  void mouseMoveEvent(QMouseEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseDoubleClickEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;

private:
  void RaiseMouseDown(QMouseEvent *event, bool secondOfDoubleClick);
  bool leftPressedHere_ = false;
};
