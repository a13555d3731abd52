#include "controls/form.h"

#include "controls/accessibility.h"
#include "controls/colour_key.h"
#include "controls/fonts.h"
#include "controls/mouse_router.h"
#include "controls/see_through_overlay.h"
#include "controls/wayland_requests.h"
#include "controls/window_system.h"

#include <QApplication>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPainter>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace {
// Rows of the window rendered at a time to find the key colour's pixels.
constexpr int kColourKeyBandRows = 16;
} // namespace

TForm::TForm(const FormDefinition &definition)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint),
      caption_(QString::fromUtf8(definition.caption)), color_(definition.color),
      keyColor_(definition.transparentColorValue),
      position_(QPoint(definition.left, definition.top)), router_(new MouseRouter(*this)) {
  // Before the caption names the window: Qt makes and keeps its accessible interface then.
  InstallAccessibleControls();
  setFont(MakeFont(definition.font));
  setFixedSize(definition.clientWidth, definition.clientHeight);
  move(position_.Position());
  setAttribute(Qt::WA_OpaquePaintEvent);
  if (OnWayland()) {
    // The mask shapes input alone there; the alpha channel that shows the key colour as
    // see-through has to be there when the surface is made.
    setAttribute(Qt::WA_TranslucentBackground);
    seeThrough_ = new SeeThroughOverlay(*this);
  }
  setAccessibleName(caption_);
}

void TForm::SetCaption(const QString &caption) {
  caption_ = caption;
  setAccessibleName(caption_);
}

void TForm::SetLeft(int left) {
  if (left != Left()) {
    RequestMove(QPoint(left, Top()));
  }
}

void TForm::SetTop(int top) {
  if (top != Top()) {
    RequestMove(QPoint(Left(), top));
  }
}

void TForm::RequestMove(QPoint place) {
  position_.Requested(place);
  if (QWindow *window = windowHandle()) {
    // Not move(): Qt asks nothing when the place is the one the window system reported
    // last, although requests on their way will take the window elsewhere; that request
    // would never be made, and the window would stay where they take it. A frame
    // position is always asked for.
    const QMargins frame = window->frameMargins();
    window->setFramePosition(place - QPoint(frame.left(), frame.top()));
  } else {
    move(place);
  }
  RaisePositionChange();
}

// Read from the native window, which hears every report: the widget hears none that
// names the place it last asked for, however long ago it asked.
void TForm::PositionReported(QPoint place) {
  if (position_.Reported(place)) {
    RaisePositionChange();
  }
}

void TForm::RaisePositionChange() {
  if (OnPositionChange) {
    OnPositionChange(this);
  }
}

void TForm::SetWindowState(TWindowState state) {
  if (state == windowState_) {
    return;
  }
  windowState_ = state;
  if (!isVisible()) {
    return;
  }
  switch (state) {
  case TWindowState::wsMinimized: showMinimized(); break;
  case TWindowState::wsMaximized: showMaximized(); break;
  case TWindowState::wsNormal: showNormal(); break;
  }
}

void TForm::changeEvent(QEvent *event) {
  if (event->type() == QEvent::PaletteChange) {
    ScheduleColourKeyUpdate(); // a desktop colour may now be, or no longer be, the key's
  }
  if (event->type() == QEvent::WindowStateChange) {
    const Qt::WindowStates states = windowState();
    windowState_ = (states & Qt::WindowMinimized)   ? TWindowState::wsMinimized
                   : (states & Qt::WindowMaximized) ? TWindowState::wsMaximized
                                                    : TWindowState::wsNormal;
  }
  QWidget::changeEvent(event);
}

void TForm::paintEvent(QPaintEvent *event) {
  // Painted here rather than through the palette: a key-coloured palette would be
  // inherited by the child controls.
  QPainter painter(this);
  painter.fillRect(event->rect(), color_.Resolve());
}

void TForm::showEvent(QShowEvent *event) {
  // Every mouse event of the window passes the router before Qt could route it.
  if (windowHandle() != routedWindow_) {
    routedWindow_ = windowHandle();
    routedWindow_->installEventFilter(router_);
    routedWindow_->installEventFilter(this);
  }
  if (seeThrough_) {
    seeThrough_->Cover(); // over the controls created since
  }
  // Before the window is mapped, so the key colour never flashes on screen.
  ApplyColourKey();
  QWidget::showEvent(event);
}

bool TForm::event(QEvent *event) {
  // The queued key update normally runs before the update request, which Qt posts at a
  // lower priority. A paint asked for at once would otherwise clear by the old region and
  // show the key colour where a control was just hidden.
  if (event->type() == QEvent::UpdateRequest && seeThrough_ && colourKeyPending_) {
    ApplyColourKey();
  }
  return QWidget::event(event);
}

void TForm::WatchForColourKeyChanges(QWidget &control) { control.installEventFilter(this); }

void TForm::LetCompositorDragBy(QWidget &control) {
  if (OnWayland()) {
    compositorDragHandle_ = &control;
  }
}

void TForm::LeftPressRouted(QWidget &target) {
  if (&target == compositorDragHandle_ && windowHandle()) {
    windowHandle()->startSystemMove();
    // Some compositors hold the window from wherever the pointer is when the request
    // arrives, not from where it was pressed: the pointer's travel until then is lost to
    // the drag. Qt would send the request only when the loop next waits, after whatever the
    // press set going; it goes now.
    FlushWaylandRequests();
  }
}

QWidget *TForm::CaptureHolder() const { return router_->CaptureHolder(); }
QWidget *TForm::ControlAt(QPoint point) const { return router_->ControlAt(point); }
void TForm::CancelCapture() { router_->CancelCapture(); }

void CancelMouseCapture() {
  for (QWidget *window : QApplication::topLevelWidgets()) {
    if (auto *form = dynamic_cast<TForm *>(window)) {
      form->CancelCapture();
    }
  }
}

bool TForm::eventFilter(QObject *watched, QEvent *event) {
  if (watched == routedWindow_) {
    if (event->type() == QEvent::Move && event->spontaneous()) {
      PositionReported(static_cast<QMoveEvent *>(event)->pos());
    }
    if (event->type() == QEvent::Expose && seeThrough_) {
      // Qt's Wayland plugin sets the input region anew when it makes the surface a window,
      // from the mask in the program's units rather than the surface's: with a scale
      // factor other than 1 the region no longer covers what is drawn, and presses miss
      // the controls. The mask is said again in the surface's units (nothing is sent
      // where it is already right).
      routedWindow_->setMask(routedWindow_->mask());
    }
    return false;
  }
  switch (event->type()) {
  case QEvent::Show:
  case QEvent::Hide:
  case QEvent::Resize:
  case QEvent::Move:
    // Rendering delivers the hidden controls' pending geometry events: they change
    // nothing the render is not already looking at.
    if (!renderingColourKey_) {
      ScheduleColourKeyUpdate();
    }
    break;
  default: break;
  }
  return QWidget::eventFilter(watched, event);
}

void TForm::ScheduleColourKeyUpdate() {
  if (colourKeyPending_) {
    return;
  }
  colourKeyPending_ = true;
  QTimer::singleShot(0, this, [this] {
    if (colourKeyPending_) {
      ApplyColourKey(); // unless a key was applied meanwhile
    }
  });
}

void TForm::ApplyColourKey() {
  colourKeyPending_ = false;
  const qreal scale = devicePixelRatioF();
  const QRgb key = keyColor_.Resolve().rgb();
  // A band of rows at a time, through one small buffer: a render of the whole window
  // would write a megabyte of fresh memory (four at scale 2), and each new page costs
  // the kernel a fault. Bands need whole device rows, so at a fractional scale the
  // window goes in one piece.
  const int bandRows = scale == std::floor(scale) ? kColourKeyBandRows : height();
  QImage band(QSize(width(), bandRows) * scale, QImage::Format_RGB32);
  band.setDevicePixelRatio(scale);
  QRegion drawn;
  // Without IgnoreMask the render would be clipped to the old shape and miss whatever
  // now paints beyond it (a picture just shown).
  renderingColourKey_ = true;
  if (seeThrough_) {
    seeThrough_->SetSuspended(true);
  }
  for (int top = 0; top < height(); top += bandRows) {
    const int rows = std::min(bandRows, height() - top);
    render(&band, QPoint(), QRegion(0, top, width(), rows),
           RenderFlags(DrawWindowBackground | DrawChildren | IgnoreMask));
    QImage rendered(band.constBits(), band.width(), static_cast<int>(rows * scale),
                    band.bytesPerLine(), band.format());
    rendered.setDevicePixelRatio(scale);
    drawn += RegionWithoutColour(rendered, key).translated(0, top);
  }
  renderingColourKey_ = false;
  setMask(drawn); // on X11 what is shown and hit; elsewhere only what is hit
  if (seeThrough_) {
    seeThrough_->SetSuspended(false);
    seeThrough_->SetDrawn(drawn);
  }
}
