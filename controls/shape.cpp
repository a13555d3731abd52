#include "controls/shape.h"

#include <QPainter>

#include <algorithm>

namespace {
constexpr int kPenWidth = 1;
}

TShape::TShape(QWidget *owner, const QString &name, const QRect &bounds, TShapeType shape,
               TColor fill, TColor outline)
    : TGraphicControl(owner, name, bounds), shape_(shape), fill_(fill), outline_(outline) {}

// The figure's box: inset by half the pen, and the pen's own width beyond one taken
// off, so a one-pixel outline runs along the control's outermost pixels.
void TShape::paintEvent(QPaintEvent *) {
  const int x = kPenWidth / 2;
  const int y = kPenWidth / 2;
  const int w = width() - kPenWidth + 1;
  const int h = height() - kPenWidth + 1;
  const int s = std::min(w, h);

  QPainter painter(this);
  // Aliased on purpose: a blended edge over the key colour would leave a pink fringe
  // where the background shows through.
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(QPen(outline_.Resolve(), kPenWidth));
  painter.setBrush(fill_.Resolve());

  // The outline runs through the centres of the outermost pixels (right and bottom edges
  // are exclusive), so at any scale it covers exactly those pixels.
  switch (shape_) {
  case TShapeType::stRoundRect: {
    const qreal corner = (s / 4) / 2.0; // radius of an ellipse s/4 across
    painter.drawRoundedRect(QRectF(x + 0.5, y + 0.5, w - 1, h - 1), corner, corner,
                            Qt::AbsoluteSize);
    break;
  }
  case TShapeType::stCircle:
    painter.drawEllipse(QRectF(x + (w - s) / 2 + 0.5, y + (h - s) / 2 + 0.5, s - 1, s - 1));
    break;
  }
}
