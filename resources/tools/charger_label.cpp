/*
 * Draws the charger-label photograph: dark plastic with light print on a detailed canvas under a
 * slightly tilted camera, then Develop turns it into the requested size and MarkUnder adds the
 * green bar. DrawPrint lays out the whole print and returns where the output figures lie, in
 * design units; DrawChargerLabel maps that through the painter's transform, read before the
 * painter ends, to place the bar on the finished picture.
 */
#include "resources/tools/charger_label.h"

#include "resources/tools/photo_look.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

namespace {

// The drawing is laid out on a 193-unit square and rendered at this many pixels per unit
// before the camera's downscale.
constexpr int kDetail = 3;
constexpr double kUnits = 193.0;

const QColor kPrint(0xe9, 0xe8, 0xe2);

QFont PrintFont(double pixelSize, bool bold = false, double stretchPercent = 100) {
  return SceneFont(pixelSize, kDetail, bold, stretchPercent);
}

void PrintText(QPainter &painter, QPointF baseline, const QString &text, const QFont &font) {
  PrintSceneText(painter, kDetail, baseline, text, font, kPrint);
}

// Font metrics are in canvas pixels; dividing by kDetail returns design units.
double TextWidth(const QString &text, const QFont &font) {
  return QFontMetricsF(font).horizontalAdvance(text) / kDetail;
}

void DrawPlastic(QPainter &painter) {
  QLinearGradient sheen(QPointF(0, 0), QPointF(kUnits, kUnits));
  sheen.setColorAt(0, QColor(0x34, 0x34, 0x36));
  sheen.setColorAt(0.5, QColor(0x1a, 0x1a, 0x1b));
  sheen.setColorAt(1, QColor(0x0c, 0x0c, 0x0d));
  // The plastic reaches 40 units past each side, so the tilted view shows no bare corner.
  painter.fillRect(QRectF(-40, -40, kUnits + 80, kUnits + 80), sheen);
}

// A ring with a stylised bolt: the maker's mark.
void DrawLogo(QPainter &painter, QPointF centre, double radius) {
  painter.setPen(QPen(kPrint, 2.2));
  painter.setBrush(Qt::NoBrush);
  painter.drawEllipse(centre, radius, radius);
  // Bolt points are relative to the centre and stay within the 14-unit ring.
  QPolygonF bolt({{2, -10}, {-5, 1.5}, {0, 1.5}, {-3, 10.5}, {5.5, -2}, {0.5, -2}, {4, -10}});
  painter.setPen(Qt::NoPen);
  painter.setBrush(kPrint);
  painter.drawPolygon(bolt.translated(centre));
}

void DrawDoubleInsulationMark(QPainter &painter, QPointF topLeft, double side) {
  painter.setPen(QPen(kPrint, 1.3));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(QRectF(topLeft, QSizeF(side, side)));
  // An inset of 27% on a 17-unit side is about 4.6 units, leaving an inner square near 7.8 units
  // wide.
  const double inset = side * 0.27;
  painter.drawRect(
      QRectF(topLeft + QPointF(inset, inset), QSizeF(side - 2 * inset, side - 2 * inset)));
}

// Returns the rectangle, in design units, that the output figures occupy.
QRectF DrawPrint(QPainter &painter) {
  DrawLogo(painter, QPointF(27, 30), 14);
  PrintText(painter, {46, 30}, "KVELTRON", PrintFont(19, true, 105));
  PrintText(painter, {47, 43}, "Ni-MH / Ni-Cd CHARGER", PrintFont(8.6, false, 100));

  painter.setPen(QPen(kPrint, 1.1));
  painter.drawLine(QPointF(12, 52), QPointF(181, 52));

  const QFont line = PrintFont(12.5, false, 95);
  PrintText(painter, {13, 74}, "MODEL: KV-2188", line);
  PrintText(painter, {13, 100}, "INPUT: 230V~ 50Hz 3W", line);
  const QString output = "OUTPUT:";
  PrintText(painter, {13, 126}, output, line);
  const QString figures = "DC 2.8V  180mA";
  // The figures start after "OUTPUT: ", trailing space included, so the bar can begin where the
  // figures begin rather than under the label.
  const double figuresLeft = 13 + TextWidth(output + " ", line);
  PrintText(painter, {figuresLeft, 126}, figures, line);
  PrintText(painter, {13, 160}, "MADE IN CHINA", PrintFont(11.5, false, 95));
  DrawDoubleInsulationMark(painter, {150, 146}, 17);

  // Spans 113 to 126, ending on the figures' baseline, so the bar goes just under the text.
  return {figuresLeft, 113, TextWidth(figures, line), 13};
}

} // namespace

QImage DrawChargerLabel(int size) {
  const int detailed = static_cast<int>(kUnits) * kDetail;
  QImage photo(detailed, detailed, QImage::Format_RGB32);
  QPainter painter(&photo);
  PointCamera(painter, kDetail, kUnits, -2.2); // the camera was held slightly crooked
  DrawPlastic(painter);
  const QRectF figures = DrawPrint(painter);
  const QTransform toPhoto = painter.transform();
  painter.end();

  Grain grain(0x5eed0001);
  QImage picture = Develop(photo, size, grain, {7, {0.3, 0.25}, 0.55});
  // The marking was added afterwards, straight, under the tilted figures.
  MarkUnder(picture, toPhoto.mapRect(figures), detailed);
  return picture;
}
