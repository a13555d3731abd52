/*
 * Describes the icon once, as a list of shapes on a 32-unit grid, and renders it two ways:
 * RenderIcon paints a raster image of any size, and IconSvg writes the same shapes as SVG markup.
 * Both walk IconShapes in order, so later shapes lie over earlier ones: terminal, body, green
 * charge level, then the bolt. Each gradient runs between two points in grid units; in the SVG,
 * userSpaceOnUse keeps those points in the same grid as the shapes.
 */
#include "resources/tools/icon.h"

#include <QPainter>
#include <QPainterPath>
#include <QTextStream>

#include <vector>

namespace {

// Coordinates are in a 32 x 32 design grid; every output scales that grid.
constexpr double kGrid = 32.0;

struct ColourStop {
  double at;
  QColor colour;
};

// An empty points list means a rounded rectangle; PathOf and IconSvg both choose on
// points.isEmpty(). A strokeWidth of 0 means no outline.
struct IconShape {
  // Either a rounded rectangle (rect, radius) or a closed polygon (points).
  QRectF rect;
  double radius = 0;
  QPolygonF points;
  // Linear fill from one point to another.
  QPointF fillFrom, fillTo;
  std::vector<ColourStop> fill;
  QColor stroke;
  double strokeWidth = 0;
};

std::vector<IconShape> IconShapes() {
  const QColor outline(0x1d, 0x26, 0x30);
  std::vector<IconShape> shapes;

  // The terminal spans y 2.5 to 7 and the body starts at 5.5, so the body, drawn next, hides its
  // lower 1.5 units.
  IconShape terminal;
  terminal.rect = QRectF(10, 2.5, 6, 4.5);
  terminal.radius = 1.2;
  terminal.fillFrom = {10, 0};
  terminal.fillTo = {16, 0};
  terminal.fill = {{0, QColor(0x7d, 0x86, 0x90)},
                   {0.4, QColor(0xe4, 0xe9, 0xee)},
                   {1, QColor(0x6a, 0x73, 0x7c)}};
  terminal.stroke = outline;
  terminal.strokeWidth = 1.2;
  shapes.push_back(terminal);

  IconShape body;
  body.rect = QRectF(5, 5.5, 16, 25);
  body.radius = 3;
  // Both gradient points have y = 0, so the fill runs horizontally across the 16-unit width,
  // lightest at 35%.
  body.fillFrom = {5, 0};
  body.fillTo = {21, 0};
  body.fill = {{0, QColor(0x3b, 0x4a, 0x5a)},
               {0.35, QColor(0xa9, 0xb8, 0xc6)},
               {1, QColor(0x2c, 0x38, 0x45)}};
  body.stroke = outline;
  body.strokeWidth = 1.5;
  shapes.push_back(body);

  // No stroke is set, so strokeWidth stays 0 and the charge level is drawn without an outline.
  IconShape charge;
  charge.rect = QRectF(7.5, 15, 11, 13);
  charge.radius = 1.5;
  charge.fillFrom = {7.5, 0};
  charge.fillTo = {18.5, 0};
  charge.fill = {{0, QColor(0x1c, 0x8a, 0x22)},
                 {0.35, QColor(0x7d, 0xe8, 0x5a)},
                 {1, QColor(0x16, 0x70, 0x1c)}};
  shapes.push_back(charge);

  // The bolt reaches x = 30, past the body's right edge at 21, so it sticks out of the cell.
  IconShape bolt;
  bolt.points = QPolygonF(
      {{25, 1.5}, {17.5, 17}, {22.5, 17}, {19.5, 30.5}, {30, 12.5}, {25, 12.5}, {29.5, 1.5}});
  bolt.fillFrom = {24, 1.5};
  bolt.fillTo = {24, 30.5};
  bolt.fill = {{0, QColor(0xff, 0xf0, 0x6a)},
               {0.55, QColor(0xff, 0xc4, 0x1a)},
               {1, QColor(0xf0, 0x7c, 0x00)}};
  bolt.stroke = QColor(0x6b, 0x3a, 0x00);
  bolt.strokeWidth = 1.1;
  shapes.push_back(bolt);

  return shapes;
}

QPainterPath PathOf(const IconShape &shape) {
  QPainterPath path;
  if (shape.points.isEmpty()) {
    path.addRoundedRect(shape.rect, shape.radius, shape.radius);
  } else {
    path.addPolygon(shape.points);
    // Closing the subpath joins the last point back to the first, so the stroke outlines the whole
    // bolt.
    path.closeSubpath();
  }
  return path;
}

// HexRgb writes "#rrggbb" and drops alpha; every colour here is opaque.
QString SvgColour(const QColor &colour) { return colour.name(QColor::HexRgb); }

} // namespace

QImage RenderIcon(int size) {
  // Painting is done premultiplied, then converted to plain ARGB32, the form main_icon.h
  // describes.
  QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
  icon.fill(Qt::transparent);
  QPainter painter(&icon);
  painter.setRenderHint(QPainter::Antialiasing);
  // Maps the grid onto the image: a size of 48 scales by 1.5, so the grid's 32 units fill 48
  // pixels.
  painter.scale(size / kGrid, size / kGrid);
  for (const IconShape &shape : IconShapes()) {
    QLinearGradient gradient(shape.fillFrom, shape.fillTo);
    for (const ColourStop &stop : shape.fill) {
      gradient.setColorAt(stop.at, stop.colour);
    }
    if (shape.strokeWidth > 0) {
      painter.setPen(
          QPen(shape.stroke, shape.strokeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    } else {
      painter.setPen(Qt::NoPen);
    }
    painter.setBrush(gradient);
    painter.drawPath(PathOf(shape));
  }
  painter.end();
  return icon.convertToFormat(QImage::Format_ARGB32);
}

QString IconSvg() {
  QString svg;
  QTextStream out(&svg);
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32\" height=\"32\" viewBox=\"0 0 32 "
         "32\">\n"
      << "  <defs>\n";
  const std::vector<IconShape> shapes = IconShapes();
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    const IconShape &shape = shapes[i];
    // Gradient ids fill0 to fill3 follow the shape index, which the second loop uses to refer back
    // to them.
    out << "    <linearGradient id=\"fill" << i << "\" gradientUnits=\"userSpaceOnUse\" x1=\""
        << shape.fillFrom.x() << "\" y1=\"" << shape.fillFrom.y() << "\" x2=\"" << shape.fillTo.x()
        << "\" y2=\"" << shape.fillTo.y() << "\">\n";
    for (const ColourStop &stop : shape.fill) {
      out << "      <stop offset=\"" << stop.at << "\" stop-color=\"" << SvgColour(stop.colour)
          << "\"/>\n";
    }
    out << "    </linearGradient>\n";
  }
  out << "  </defs>\n";
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    const IconShape &shape = shapes[i];
    out << "  ";
    if (shape.points.isEmpty()) {
      out << "<rect x=\"" << shape.rect.x() << "\" y=\"" << shape.rect.y() << "\" width=\""
          << shape.rect.width() << "\" height=\"" << shape.rect.height() << "\" rx=\""
          << shape.radius << "\" ry=\"" << shape.radius << "\"";
    } else {
      out << "<polygon points=\"";
      for (qsizetype p = 0; p < shape.points.size(); ++p) {
        // Points are separated by spaces, and each point's x and y by a comma.
        out << (p ? " " : "") << shape.points[p].x() << "," << shape.points[p].y();
      }
      out << "\"";
    }
    out << " fill=\"url(#fill" << i << ")\"";
    if (shape.strokeWidth > 0) {
      out << " stroke=\"" << SvgColour(shape.stroke) << "\" stroke-width=\"" << shape.strokeWidth
          << "\" stroke-linejoin=\"round\" stroke-linecap=\"round\"";
    }
    out << "/>\n";
  }
  out << "</svg>\n";
  return svg;
}
