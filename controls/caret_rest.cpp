/*
 * Stops the caret blinking across the application after a quiet time with no input, and restores
 * it at the next input. An application-wide event filter restarts a single-shot timer on key,
 * input-method, mouse-press, focus and activation events. The timeout sets the style hints' flash
 * time to 0, and the next such event restores the period read at construction. The destructor also
 * restores that period if the caret is resting.
 */
#include "controls/caret_rest.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QStyleHints>

CaretRest::CaretRest(std::chrono::milliseconds quietTime)
    : blinkPeriodMs_(QGuiApplication::styleHints()->cursorFlashTime()) {
  quiet_.setSingleShot(true);
  quiet_.setInterval(quietTime);
  connect(&quiet_, &QTimer::timeout, this, [this] { Rest(); });
  quiet_.start();
  QCoreApplication::instance()->installEventFilter(this);
}

CaretRest::~CaretRest() {
  if (QCoreApplication *application = QCoreApplication::instance()) {
    application->removeEventFilter(this);
  }
  if (resting_) {
    QGuiApplication::styleHints()->setCursorFlashTime(blinkPeriodMs_);
  }
}

bool CaretRest::eventFilter(QObject *watched, QEvent *event) {
  switch (event->type()) {
  case QEvent::KeyPress:
  case QEvent::InputMethod:
  case QEvent::MouseButtonPress:
  case QEvent::MouseButtonDblClick:
  case QEvent::FocusIn:
  case QEvent::WindowActivate: Blink(); break;
  default: break;
  }
  // Only observes: events pass on unchanged.
  return QObject::eventFilter(watched, event);
}

void CaretRest::Rest() {
  resting_ = true;
  // A flash time of 0 shows the caret steadily; the fields stop their blink timers.
  QGuiApplication::styleHints()->setCursorFlashTime(0);
}

void CaretRest::Blink() {
  quiet_.start(); // the same event reaches several objects: restarting is all it costs
  if (resting_) {
    resting_ = false;
    QGuiApplication::styleHints()->setCursorFlashTime(blinkPeriodMs_);
  }
}
