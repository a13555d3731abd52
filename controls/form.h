#pragma once
// A frameless top-level window as the handlers see it: a caption, a position that
// reads back what was last asked for, a recorded window state, and a colour key.
//
// The window's code uses the operations below, never Qt's own: Caption/SetCaption, not
// windowTitle (the desktop shows the application's title, the caption only names the
// window); Left/Top and SetLeft/SetTop, not pos()/move() (one move request per changed
// coordinate, and a position that reads back at once what was asked, whatever the window
// manager has reported so far); SetWindowState, not showMinimized() (the recorded state
// decides whether anything happens).

#include "controls/form_definition.h"
#include "controls/position_tracker.h"
#include "controls/vcl_types.h"

#include <QPointer>
#include <QWidget>
#include <QWindow>

// Ends the mouse capture in every form: what an error box does to the press that raised it.
void CancelMouseCapture();

class MouseRouter;
class SeeThroughOverlay;

class TForm : public QWidget {
public:
  explicit TForm(const FormDefinition &definition);

  TMouseMoveEvent OnMouseMove;

  // The window's own title text. It is drawn nowhere (there is no title bar); the
  // desktop lists the program under the application's title instead.
  const QString &Caption() const { return caption_; }
  void SetCaption(const QString &caption);

  // Screen position of the top-left corner. Setting one coordinate is one move
  // request, none when nothing changes, and reads back at once.
  int Left() const { return position_.Position().x(); }
  int Top() const { return position_.Position().y(); }
  void SetLeft(int left);
  void SetTop(int top);
  // Raised after Left or Top has changed, whoever moved the window.
  TNotifyEvent OnPositionChange;

  TWindowState WindowState() const { return windowState_; }
  void SetWindowState(TWindowState state);

  // Recomputes the see-through region from what the window paints now.
  void ApplyColourKey();

  // Where the platform keeps window positions from the program (Wayland without
  // XWayland), a left press on this control hands the drag to the compositor.
  void LetCompositorDragBy(QWidget &control);

  // The form routes its own mouse events (mouse_router.h). The control now holding the
  // mouse capture, or nullptr.
  QWidget *CaptureHolder() const;
  // Where an event at this point of the form goes when no control holds the capture.
  QWidget *ControlAt(QPoint point) const;
  void CancelCapture();
  // Told by the router of every left press, after the capture is taken.
  void LeftPressRouted(QWidget &target);

protected:
  // Graphic controls report changes that can move the key colour's pixels.
  void WatchForColourKeyChanges(QWidget &control);

  void paintEvent(QPaintEvent *event) override;
  void changeEvent(QEvent *event) override;
  void showEvent(QShowEvent *event) override;
  bool event(QEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void RequestMove(QPoint place);
  void PositionReported(QPoint place);
  void RaisePositionChange();
  QWidget *compositorDragHandle_ = nullptr;

  void ScheduleColourKeyUpdate();

  QString caption_;
  TColor color_;
  TColor keyColor_;
  PositionTracker position_;
  TWindowState windowState_ = TWindowState::wsNormal;
  bool colourKeyPending_ = false;
  bool renderingColourKey_ = false;
  // Where the mask does not hide the key colour (OnWayland), or nullptr.
  SeeThroughOverlay *seeThrough_ = nullptr;

  MouseRouter *router_;
  // The native window whose reports the form reads, and whose mouse events it routes.
  QPointer<QWindow> routedWindow_;
};
