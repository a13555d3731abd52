#include "controls/mouse_router.h"

#include "controls/form.h"
#include "controls/graphic_control.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QEnterEvent>
#include <QHoverEvent>
#include <QMouseEvent>
#include <QWindow>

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

bool IsMouseEvent(QEvent::Type type) {
  return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
         type == QEvent::MouseButtonDblClick || type == QEvent::MouseMove;
}

bool TakesMouse(const QWidget &control) {
  return control.isVisible() && control.isEnabled() &&
         !control.testAttribute(Qt::WA_TransparentForMouseEvents);
}

// The desktops this runs on open a text field's menu on the right press, not the release.
constexpr QEvent::Type kContextMenuTrigger = QEvent::MouseButtonPress;
} // namespace

MouseRouter::MouseRouter(TForm &form) : QObject(&form), form_(form) {}

QWidget *MouseRouter::ControlAt(QPoint point) const {
  if (!form_.rect().contains(point)) {
    return nullptr;
  }
  const QRegion shape = form_.mask();
  if (!shape.isEmpty() && !shape.contains(point)) {
    return nullptr; // the key colour: the event belongs to what lies below the window
  }
  const QObjectList &children = form_.children();
  // Text fields and check boxes first, whatever the stacking; then the self-drawn
  // controls, the one created last on top.
  for (const bool windowed : {true, false}) {
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
      auto *control = qobject_cast<QWidget *>(*child);
      if (!control || control->isWindow() ||
          windowed == (dynamic_cast<TGraphicControl *>(control) != nullptr)) {
        continue;
      }
      if (TakesMouse(*control) && control->geometry().contains(point)) {
        return control;
      }
    }
  }
  return &form_;
}

void MouseRouter::CancelCapture() {
  capture_ = nullptr;
  nextPressAfresh_ = true;
}

bool MouseRouter::eventFilter(QObject *watched, QEvent *event) {
  if (watched != form_.windowHandle()) {
    return false;
  }
  const QEvent::Type type = event->type();
  if (IsMouseEvent(type)) {
    Route(static_cast<QMouseEvent &>(*event));
    return true;
  }
  if (type == QEvent::Enter) {
    const auto &enter = static_cast<QEnterEvent &>(*event);
    QMouseEvent move(QEvent::MouseMove, enter.position(), enter.scenePosition(),
                     enter.globalPosition(), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    HoverOver(capture_ ? capture_.data() : ControlAt(enter.position().toPoint()), &move);
    return true;
  }
  if (type == QEvent::Leave) {
    HoverOver(nullptr, nullptr);
    return true;
  }
  return false;
}

void MouseRouter::Route(QMouseEvent &event) {
  const QEvent::Type type = event.type();
  const bool leftRelease = type == QEvent::MouseButtonRelease && event.button() == Qt::LeftButton;
  // A release can be lost (taken by a modal box, or by the window manager's own move):
  // a capture never outlives the left button.
  if (capture_ && !leftRelease && !(event.buttons() & Qt::LeftButton)) {
    capture_ = nullptr;
  }
  const QPoint at = event.position().toPoint();
  QWidget *target = capture_ ? capture_.data() : ControlAt(at);
  if (!capture_) {
    HoverOver(target, &event);
  }
  if (!target) {
    return;
  }

  // Qt marks the second press of a double-click, then follows it with a double-click
  // event: self-drawn controls take the press (flagged as double), standard controls the
  // double-click event, as Qt's own widgets expect.
  bool secondPress =
      type == QEvent::MouseButtonPress && event.flags().testFlag(Qt::MouseEventCreatedDoubleClick);
  if (type == QEvent::MouseButtonPress) {
    dropDoubleClick_ = secondPress && nextPressAfresh_;
    secondPress = secondPress && !nextPressAfresh_;
    nextPressAfresh_ = false;
  } else if (type == QEvent::MouseButtonDblClick && dropDoubleClick_) {
    dropDoubleClick_ = false;
    return;
  }
  const bool windowed = target != &form_ && !dynamic_cast<TGraphicControl *>(target);
  if (type == QEvent::MouseButtonPress) {
    FocusOnPress(*target);
    if (event.button() == Qt::LeftButton) {
      capture_ = target;
      form_.LeftPressRouted(*target);
    }
  }
  if (windowed) {
    if (!secondPress) {
      Deliver(*target, event, false);
    }
  } else if (type != QEvent::MouseButtonDblClick) {
    Deliver(*target, event, secondPress);
  }

  if (leftRelease) {
    capture_ = nullptr;
    HoverOver(ControlAt(at), &event);
  }
}

void MouseRouter::Deliver(QWidget &target, QMouseEvent &event, bool secondOfDoubleClick) {
  const QPoint local = target.mapFrom(&form_, event.position().toPoint());
  if (&target == &form_ || dynamic_cast<TGraphicControl *>(&target)) {
    TShiftState shift = TShiftState::FromMouseEvent(event);
    if (secondOfDoubleClick) {
      shift << TShiftFlag::ssDouble;
    }
    const auto button = ToMouseButton(event.button());
    auto *control = dynamic_cast<TGraphicControl *>(&target);
    switch (event.type()) {
    case QEvent::MouseMove:
      if (control) {
        control->MouseMove(shift, local);
      } else if (form_.OnMouseMove) {
        form_.OnMouseMove(&form_, shift, local.x(), local.y());
      }
      break;
    case QEvent::MouseButtonPress:
      if (control && button) {
        control->MouseDown(*button, shift, local);
      }
      break;
    case QEvent::MouseButtonRelease:
      if (control && button) {
        control->MouseUp(*button, shift, local);
      }
      break;
    default: break;
    }
    return;
  }

  const QPointF localF = event.position() - QPointF(target.mapTo(&form_, QPoint()));
  QMouseEvent forwarded(event.type(), localF, event.scenePosition(), event.globalPosition(),
                        event.button(), event.buttons(), event.modifiers(), event.pointingDevice());
  forwarded.setTimestamp(event.timestamp());
  QPointer<QWidget> alive(&target);
  QCoreApplication::sendEvent(&target, &forwarded);
  if (alive && event.type() == kContextMenuTrigger && event.button() == Qt::RightButton &&
      target.rect().contains(local)) {
    QContextMenuEvent menu(QContextMenuEvent::Mouse, local, event.globalPosition().toPoint(),
                           event.modifiers());
    QCoreApplication::sendEvent(&target, &menu);
  }
}

// Enter and leave, the pointer's shape and hover state follow the control the pointer is
// routed to, as Qt would make them follow the widget under it.
void MouseRouter::HoverOver(QWidget *target, QMouseEvent *event) {
  if (target == hovered_) {
    if (target && event && target->testAttribute(Qt::WA_Hover)) {
      const QPointF local = event->position() - QPointF(target->mapTo(&form_, QPoint()));
      QHoverEvent move(QEvent::HoverMove, event->scenePosition(), event->globalPosition(), local,
                       event->modifiers());
      QCoreApplication::sendEvent(target, &move);
    }
    return;
  }
  if (QWidget *left = hovered_) {
    hovered_ = nullptr;
    left->setAttribute(Qt::WA_UnderMouse, false);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(left, &leave);
    if (left->testAttribute(Qt::WA_Hover)) {
      QHoverEvent hoverLeave(QEvent::HoverLeave, QPointF(-1, -1), QPointF(-1, -1), QPointF(),
                             Qt::NoModifier);
      QCoreApplication::sendEvent(left, &hoverLeave);
    }
  }
  hovered_ = target;
  if (!target || !event) {
    return;
  }
  const QPointF local = event->position() - QPointF(target->mapTo(&form_, QPoint()));
  target->setAttribute(Qt::WA_UnderMouse, true);
  QEnterEvent enter(local, event->scenePosition(), event->globalPosition());
  QCoreApplication::sendEvent(target, &enter);
  if (target->testAttribute(Qt::WA_Hover)) {
    QHoverEvent hoverEnter(QEvent::HoverEnter, event->scenePosition(), event->globalPosition(),
                           local, event->modifiers());
    QCoreApplication::sendEvent(target, &hoverEnter);
  }
  if (QWindow *window = form_.windowHandle()) {
    window->setCursor(target->cursor());
  }
}

// A press gives the keyboard focus to a control that takes it by clicking (the fields and
// the boxes); the self-drawn controls leave it where it was.
void MouseRouter::FocusOnPress(QWidget &target) {
  if (&target != &form_ && (target.focusPolicy() & Qt::ClickFocus) && !target.hasFocus()) {
    target.setFocus(Qt::MouseFocusReason);
  }
}
