#pragma once
// Where every mouse event of a form goes. Qt routes to the widget under the pointer, grabs
// the mouse for any button, lets a check box take clicks only on its box and text, and
// passes on to the parent whatever a child ignores; the window is written for other
// rules, so the form takes its mouse events before Qt routes them and decides itself:
//
//  1. the control holding the capture gets everything, wherever the pointer is;
//  2. where the window shows the key colour (outside its shape), nothing does;
//  3. an enabled text field or check box whose rectangle holds the point gets it;
//  4. otherwise the topmost visible, enabled self-drawn control whose rectangle holds it;
//  5. otherwise the form itself.
//
// A left press on a self-drawn control (or on the form) gives it the capture until the
// left button is released or the capture is cancelled; right and middle presses take
// none. A left press on a text field or check box keeps the mouse with that control until
// the release, as the desktop's own controls do, so dragging out of one never reaches the
// panel. Standard controls still get Qt mouse events and keep their own behaviour.
//
// The second press of a double-click reaches a self-drawn control as a press carrying
// ssDouble, which raises OnMouseDown and arms no click, so a double-click clicks once; a
// text field or check box gets Qt's double-click event in its place. A press of any button
// on a text field or check box gives it the keyboard focus; a press anywhere else leaves
// the focus where it was.
//
// These rules are written here alone; tests/controls/mouse_router_test.cpp pins them.

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>

class QMouseEvent;
class TForm;

class MouseRouter : public QObject {
public:
  explicit MouseRouter(TForm &form);

  // The control the event at this point of the form would reach without a capture, or
  // nullptr where nothing in the program gets it.
  QWidget *ControlAt(QPoint point) const;

  QWidget *CaptureHolder() const { return capture_; }
  // Ends a capture at once (an error box cancels the press that raised it); the holder
  // does not get it back before the next left press. That next press starts afresh: Qt
  // would pair it with the press before the box into a double-click, and the click it
  // begins would be lost.
  void CancelCapture();

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void Route(QMouseEvent &event);
  void Deliver(QWidget &target, QMouseEvent &event, bool secondOfDoubleClick);
  void HoverOver(QWidget *target, QMouseEvent *event);
  void FocusOnPress(QWidget &target);

  TForm &form_;
  QPointer<QWidget> capture_;
  bool nextPressAfresh_ = false;
  bool dropDoubleClick_ = false; // the double-click event that follows such a press
  // The control under the pointer as enter and leave events last told it.
  QPointer<QWidget> hovered_;
};
