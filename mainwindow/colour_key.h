#pragma once
// The see-through part of a window: every pixel of exactly the key colour is neither
// drawn nor hit by the mouse. On X11 a window shape gives both effects.

#include <QImage>
#include <QRegion>

// The region of every pixel whose colour is not `key`, as horizontal bands (rows with
// the same runs are merged), ready for QWidget::setMask.
QRegion RegionWithoutColour(const QImage &image, QRgb key);
