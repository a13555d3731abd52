#pragma once
// The program icon, an upright battery cell with a lightning bolt at its right, kept as
// one list of shapes so that the bitmaps and the SVG cannot drift apart.

#include <QImage>
#include <QString>

// The icon drawn at size x size pixels on a transparent background.
QImage RenderIcon(int size);

// The same shapes as an SVG document.
QString IconSvg();
