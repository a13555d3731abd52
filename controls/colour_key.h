#pragma once
// The see-through part of a window: every pixel of exactly the key colour is neither
// drawn nor hit by the mouse. On X11 a window shape gives both effects.

#include <QImage>
#include <QRegion>

// The region of every pixel whose colour is not `key`, in logical pixels, as horizontal
// bands (rows with the same runs are merged), ready for QWidget::setMask. An image drawn
// at a device pixel ratio above 1 keeps a logical pixel only where none of its device
// pixels has the key colour.
QRegion RegionWithoutColour(const QImage &image, QRgb key);
