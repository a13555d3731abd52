/*
 * Keeps a child over the whole window that erases every repainted pixel outside the drawn region,
 * and repaints only where a new drawn region differs from the last.
 */
#include "controls/see_through_overlay.h"

#include <QPaintEvent>
#include <QPainter>

SeeThroughOverlay::SeeThroughOverlay(QWidget &window) : QWidget(&window) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
  Cover();
}

void SeeThroughOverlay::Cover() {
  setGeometry(parentWidget()->rect());
  raise();
}

void SeeThroughOverlay::SetDrawn(const QRegion &drawn) {
  // The pixels drawn before but not now, or now but not before; an equal region leaves nothing to
  // repaint.
  const QRegion changed = drawn_.xored(drawn);
  drawn_ = drawn;
  if (!changed.isEmpty()) {
    // What became drawn is painted again by the controls below, what became see-through
    // is cleared.
    update(changed);
  }
}

void SeeThroughOverlay::paintEvent(QPaintEvent *event) {
  if (suspended_) {
    return;
  }
  const QRegion seeThrough = event->region() - drawn_;
  if (seeThrough.isEmpty()) {
    return;
  }
  QPainter painter(this);
  painter.setCompositionMode(QPainter::CompositionMode_Clear);
  for (const QRect &rect : seeThrough) {
    painter.fillRect(rect, Qt::transparent);
  }
}
