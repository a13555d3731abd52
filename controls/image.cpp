/*
 * Paints the picture, decoded on its first paint, from the control's top-left corner, and draws
 * nothing when decoding gave no image.
 */
#include "controls/image.h"

#include <QPainter>

TImage::TImage(QWidget *owner, const QString &name, const QRect &bounds, QByteArray jpegFile)
    : TGraphicControl(owner, name, bounds), picture_(std::move(jpegFile)) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TImage::paintEvent(QPaintEvent *) {
  const QImage &image = picture_.Image();
  if (image.isNull()) {
    return;
  }
  QPainter painter(this);
  painter.drawImage(QPoint(0, 0), image);
}
