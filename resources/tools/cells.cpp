/*
 * Draws the cells photograph in three stages: a detailed scene on a canvas kDetail pixels per
 * design unit, then Develop scales it to the requested size with its look settings, then MarkUnder
 * adds the green bars. Each Cell row fixes a wrapper's place and print. For every cell, DrawCells
 * paints its shadow and terminal, then clips to the rounded body while the wrapper and shading are
 * drawn, so neither spills past the outline. Capacity boxes of marked cells are mapped through the
 * camera transform before the painter ends, giving canvas rectangles for the bars.
 */
#include "resources/tools/cells.h"

#include "resources/tools/photo_look.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <vector>

namespace {

// The canvas is 193 × 3 = 579 pixels square.
constexpr int kDetail = 3;
constexpr double kUnits = 193.0;

// Bodies start left of 0 and the lower two end at x = 250, past the 193-unit square, so only the
// top cell's positive end is in view.
struct Cell {
  QRectF body;          // the wrapper, lying horizontally, in design units
  bool blue;            // blue wrapper, else red and white
  QString capacity;     // printed large
  double printAt;       // where the capacity ends and, on red and white cells, the red begins
  bool terminalVisible; // the positive end lies inside the picture
  bool marked;          // a green bar goes under the capacity
};

// The font's metrics come out in canvas pixels, which is why widths measured with it are divided
// by kDetail to return to design units.
QFont CellFont(double pixelSize, bool bold, double stretchPercent = 100) {
  return SceneFont(pixelSize, kDetail, bold, stretchPercent);
}

QRectF PrintText(QPainter &painter, QPointF baseline, const QString &text, const QFont &font,
                 const QColor &colour) {
  return PrintSceneText(painter, kDetail, baseline, text, font, colour);
}

// The wood reaches 60 units past every side, so the camera's tilt leaves no bare corner.
void DrawTable(QPainter &painter) {
  QLinearGradient wood(QPointF(0, 0), QPointF(kUnits, kUnits * 0.4));
  wood.setColorAt(0, QColor(0x4a, 0x3c, 0x30));
  wood.setColorAt(1, QColor(0x2a, 0x22, 0x1c));
  painter.fillRect(QRectF(-60, -60, kUnits + 120, kUnits + 120), wood);
}

// The cap starts 2 units inside the body's right end and is drawn before the wrapper, so the
// wrapper covers that seam. For the top cell the body ends at −62 + 238 = 176, the cap spans 174
// to 179 and the nub, 40% of the height and centred, spans 178 to 184.
void DrawTerminal(QPainter &painter, const QRectF &body) {
  const double height = body.height();
  QLinearGradient metal(QPointF(0, body.top()), QPointF(0, body.bottom()));
  metal.setColorAt(0, QColor(0x55, 0x57, 0x5a));
  metal.setColorAt(0.3, QColor(0xf2, 0xf3, 0xf4));
  metal.setColorAt(0.55, QColor(0xa8, 0xab, 0xae));
  metal.setColorAt(1, QColor(0x3a, 0x3c, 0x3e));
  painter.setPen(Qt::NoPen);
  painter.setBrush(metal);
  const QRectF cap(body.right() - 2, body.top() + height * 0.04, 5, height * 0.92);
  painter.drawRoundedRect(cap, 2, 2);
  painter.drawRoundedRect(QRectF(cap.right() - 1, body.top() + height * 0.3, 6, height * 0.4), 1.5,
                          1.5);
}

// The wrapper's print; returns the capacity's box in design units.
QRectF DrawWrapper(QPainter &painter, const Cell &cell) {
  const QRectF &body = cell.body;
  const double middle = body.center().y();
  const QFont capacityFont = CellFont(27, true, 92);
  const QFont smallFont = CellFont(7.5, true);
  // Right-aligns the capacity on printAt: the text's width is subtracted, so the top cell's
  // "2700mAh" ends at x = 108.
  const double capacityLeft =
      cell.printAt - QFontMetricsF(capacityFont).horizontalAdvance(cell.capacity) / kDetail;
  QRectF capacity;
  if (cell.blue) {
    painter.fillRect(body, QColor(0x12, 0x44, 0xb0));
    painter.fillRect(QRectF(body.left(), body.top() + body.height() * 0.16, body.width(), 2.5),
                     QColor(0x9c, 0xc4, 0xf0));
    PrintText(painter, {capacityLeft + 2, middle - 9}, "RECHARGEABLE  Ni-MH  1.2V  HR6", smallFont,
              QColor(0xd8, 0xe6, 0xff));
    capacity =
        PrintText(painter, {capacityLeft, middle + 15}, cell.capacity, capacityFont, Qt::white);
    PrintText(painter, {cell.printAt + 10, middle + 9}, "ORMIVA", CellFont(12, true),
              QColor(0xff, 0xd2, 0x3c));
  } else {
    // White runs from the body's left end to 6 units past printAt, and red from there to the right
    // end, so the colour change sits just after the capacity.
    painter.fillRect(QRectF(body.left(), body.top(), cell.printAt + 6 - body.left(), body.height()),
                     QColor(0xf4, 0xf2, 0xee));
    painter.fillRect(
        QRectF(cell.printAt + 6, body.top(), body.right() - cell.printAt - 6, body.height()),
        QColor(0xc8, 0x12, 0x1c));
    PrintText(painter, {capacityLeft + 2, middle - 9}, "RECHARGEABLE  Ni-MH  1.2V  AA", smallFont,
              QColor(0x38, 0x38, 0x38));
    capacity = PrintText(painter, {capacityLeft, middle + 15}, cell.capacity, capacityFont,
                         QColor(0xc0, 0x10, 0x1a));
    PrintText(painter, {cell.printAt + 13, middle + 5}, "ORMIVA", CellFont(12, true), Qt::white);
  }
  return capacity;
}

// Light falls across the round side: bright just above the middle, dark at both edges.
void ShadeCylinder(QPainter &painter, const QRectF &body) {
  QLinearGradient round(QPointF(0, body.top()), QPointF(0, body.bottom()));
  round.setColorAt(0, QColor(70, 70, 70));
  round.setColorAt(0.12, QColor(170, 170, 170));
  round.setColorAt(0.32, QColor(255, 255, 255));
  round.setColorAt(0.6, QColor(215, 215, 215));
  round.setColorAt(0.88, QColor(120, 120, 120));
  round.setColorAt(1, QColor(40, 40, 40));
  // Multiply darkens the print by the grey ramp; white leaves it as it is, so the band at 0.32
  // keeps the wrapper's own colours. Screen then brightens a thin glint peaking at 0.27, where
  // black stops add nothing.
  painter.setCompositionMode(QPainter::CompositionMode_Multiply);
  painter.fillRect(body, round);

  QLinearGradient glint(QPointF(0, body.top()), QPointF(0, body.bottom()));
  glint.setColorAt(0.18, QColor(0, 0, 0));
  glint.setColorAt(0.27, QColor(120, 120, 120));
  glint.setColorAt(0.36, QColor(0, 0, 0));
  painter.setCompositionMode(QPainter::CompositionMode_Screen);
  painter.fillRect(body, glint);
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

// The shadow starts 4 units inside the body's bottom, which the cell then covers, and reaches 8
// units further right than the body.
void DrawShadow(QPainter &painter, const QRectF &body) {
  QLinearGradient shadow(QPointF(0, body.bottom() - 4), QPointF(0, body.bottom() + 6));
  shadow.setColorAt(0, QColor(0, 0, 0, 200));
  shadow.setColorAt(1, QColor(0, 0, 0, 0));
  painter.fillRect(QRectF(body.left(), body.bottom() - 4, body.width() + 8, 10), shadow);
}

} // namespace

QImage DrawCells(int size) {
  // The rows are painted in order, top to bottom, each over the shadows before it.
  const std::vector<Cell> cells = {
      {QRectF(-62, 2, 238, 58), false, "2700mAh", 108, true, false},
      {QRectF(-40, 65, 290, 58), false, "2700mAh", 134, false, true},
      {QRectF(-50, 128, 300, 58), true, "2500mAh", 128, false, true},
  };

  const int detailed = static_cast<int>(kUnits) * kDetail;
  QImage photo(detailed, detailed, QImage::Format_RGB32);
  QPainter painter(&photo);
  PointCamera(painter, kDetail, kUnits, -3.0);
  DrawTable(painter);

  std::vector<QRectF> marks;
  for (const Cell &cell : cells) {
    DrawShadow(painter, cell.body);
    if (cell.terminalVisible) {
      DrawTerminal(painter, cell.body);
    }
    // save and restore keep each cell's clip path from reaching the next cell.
    painter.save();
    QPainterPath outline;
    outline.addRoundedRect(cell.body, 4, 4);
    painter.setClipPath(outline);
    const QRectF capacity = DrawWrapper(painter, cell);
    ShadeCylinder(painter, cell.body);
    painter.restore();
    if (cell.marked) {
      // mapRect gives the bounding box of the tilted capacity box in canvas pixels; it must be
      // read while the painter still holds the camera transform.
      marks.push_back(painter.transform().mapRect(capacity));
    }
  }
  painter.end();

  // A seed of its own, distinct from the one the charger label uses.
  Grain grain(0x5eed0002);
  QImage picture = Develop(photo, size, grain, {6, {0.35, 0.3}, 0.6});
  // The bars go onto the developed picture, so neither the tilt nor the look applied by Develop
  // touches them.
  for (const QRectF &mark : marks) {
    MarkUnder(picture, mark, detailed);
  }
  return picture;
}
