/*
 * Image effects that make a finely drawn scene look like a small photograph, plus helpers for
 * drawing scene text at that finer resolution. Develop applies them in a fixed order: blur, grain
 * and uneven light on the detailed image, then the shrink to photo size and a second grain of 2.5
 * levels. One Grain state feeds every grain pass, so the order of calls decides each pixel's
 * noise. PointCamera scales the painter by detail, and PrintSceneText draws in the unscaled space
 * with a font already sized by detail.
 */
#include "resources/tools/photo_look.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <vector>

double Grain::Next() {
  // Twelve uniform numbers summed: close enough to a bell curve for grain.
  double sum = 0;
  for (int i = 0; i < 12; ++i) {
    // Three xorshift steps of 13, 7 and 17 advance the 64-bit state.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    // The top 53 bits divided by 2^53 give a uniform value in [0, 1).
    sum += static_cast<double>(state_ >> 11) / static_cast<double>(1ULL << 53);
  }
  // Twelve uniforms sum to a mean of 6 with variance 12 × 1/12 = 1, so subtracting 6 gives mean 0
  // and standard deviation 1.
  return sum - 6.0;
}

namespace {

// The value is rounded, then clamped: 260.4 becomes 255 and -3 becomes 0.
int ClampLevel(double value) { return std::clamp(static_cast<int>(std::lround(value)), 0, 255); }

} // namespace

void AddUnevenLight(QImage &image, QPointF litSpot, double edgeLevel) {
  const QPointF centre(litSpot.x() * image.width(), litSpot.y() * image.height());
  // The reach is the distance from the centre to the farthest corner, so edgeLevel lands exactly
  // there. On 100×100 with litSpot (0.25, 0.5), the centre is (25, 50) and the reach is hypot(75,
  // 50) ≈ 90.1.
  const double reach = std::hypot(std::max(centre.x(), image.width() - centre.x()),
                                  std::max(centre.y(), image.height() - centre.y()));
  QRadialGradient light(centre, reach);
  const int edge = ClampLevel(255 * edgeLevel);
  light.setColorAt(0, Qt::white);
  light.setColorAt(0.45, QColor(240, 240, 240));
  light.setColorAt(1, QColor(edge, edge, edge));
  QPainter painter(&image);
  // Multiplying by white leaves a pixel unchanged, and grey darkens it in proportion.
  painter.setCompositionMode(QPainter::CompositionMode_Multiply);
  painter.fillRect(image.rect(), light);
}

void AddGrain(QImage &image, Grain &grain, double sigma) {
  for (int y = 0; y < image.height(); ++y) {
    auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const double grey = grain.Next() * sigma;
      // Red and blue share the grey offset plus their own at a quarter of sigma; green gets only
      // the grey.
      const double red = grey + grain.Next() * sigma / 4;
      const double blue = grey + grain.Next() * sigma / 4;
      row[x] = qRgba(ClampLevel(qRed(row[x]) + red), ClampLevel(qGreen(row[x]) + grey),
                     ClampLevel(qBlue(row[x]) + blue), qAlpha(row[x]));
    }
  }
}

namespace {

// One horizontal box-blur pass over 32-bit pixels, edges repeated.
void BoxBlurRows(QImage &image, int radius) {
  const int width = image.width();
  std::vector<QRgb> source(static_cast<std::size_t>(width));
  const int span = 2 * radius + 1;
  for (int y = 0; y < image.height(); ++y) {
    auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
    std::copy(row, row + width, source.begin());
    for (int x = 0; x < width; ++x) {
      int red = 0, green = 0, blue = 0;
      for (int k = -radius; k <= radius; ++k) {
        // Indices are clamped to the row, so edge pixels repeat. Integer division by span
        // truncates each average.
        const QRgb pixel = source[static_cast<std::size_t>(std::clamp(x + k, 0, width - 1))];
        red += qRed(pixel);
        green += qGreen(pixel);
        blue += qBlue(pixel);
      }
      row[x] = qRgb(red / span, green / span, blue / span);
    }
  }
}

// This matrix swaps x and y, so applying it twice gives back the original.
QImage Transposed(const QImage &image) { return image.transformed(QTransform(0, 1, 1, 0, 0, 0)); }

} // namespace

void SoftenFocus(QImage &image, int radius) {
  if (radius <= 0) {
    return;
  }
  // RGB32 makes every row 32-bit QRgb words, which BoxBlurRows reads. Transposing lets the same
  // row pass blur the columns.
  image = image.convertToFormat(QImage::Format_RGB32);
  for (int pass = 0; pass < 3; ++pass) {
    BoxBlurRows(image, radius);
  }
  QImage columns = Transposed(image);
  for (int pass = 0; pass < 3; ++pass) {
    BoxBlurRows(columns, radius);
  }
  image = Transposed(columns);
}

QImage Shrink(const QImage &image, int size) {
  return image.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
      .convertToFormat(QImage::Format_RGB32);
}

void PointCamera(QPainter &painter, int detail, double units, double tiltDegrees) {
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.scale(detail, detail);
  // Translating to the centre, rotating and translating back tilts the scene about its middle.
  // With units 100, the pivot is (50, 50).
  painter.translate(units / 2, units / 2);
  painter.rotate(tiltDegrees);
  painter.translate(-units / 2, -units / 2);
}

QImage Develop(QImage &detailed, int size, Grain &grain, const Exposure &exposure) {
  // detailed is changed in place, and the caller's image ends blurred, grainy and shaded.
  SoftenFocus(detailed, 1);
  AddGrain(detailed, grain, exposure.grain);
  AddUnevenLight(detailed, exposure.litSpot, exposure.edgeLevel);
  QImage picture = Shrink(detailed, size);
  AddGrain(picture, grain, 2.5);
  return picture;
}

void MarkUnder(QImage &picture, const QRectF &onDetailed, int detailedSize) {
  // The scale maps detailed pixels to picture pixels: 64 from 256 gives 0.25, so a rectangle
  // bottom at 100 puts the 4-pixel bar's top at 27.
  const double scale = static_cast<double>(picture.width()) / detailedSize;
  QPainter marker(&picture);
  marker.fillRect(QRectF(onDetailed.left() * scale - 1, onDetailed.bottom() * scale + 2,
                         onDetailed.width() * scale + 2, 4),
                  QColor(0x1e, 0xf0, 0x1e));
}

QFont SceneFont(double pixelSize, int detail, bool bold, double stretchPercent) {
  QFont font("Liberation Sans");
  // The pixel size is truncated: 10.7 design pixels at detail 3 gives 32.
  font.setPixelSize(static_cast<int>(pixelSize * detail));
  font.setBold(bold);
  font.setStretch(static_cast<int>(stretchPercent));
  return font;
}

QRectF PrintSceneText(QPainter &painter, int detail, QPointF baseline, const QString &text,
                      const QFont &font, const QColor &colour) {
  painter.save();
  // Undoing the detail scale lets the font's pixel size apply at full detail. The baseline is
  // multiplied back, and any tilt from PointCamera still applies.
  painter.scale(1.0 / detail, 1.0 / detail);
  painter.setFont(font);
  painter.setPen(colour);
  painter.drawText(baseline * detail, text);
  painter.restore();
  // The metrics are of the detail-sized font, so each value is divided by detail to get design
  // units.
  const QRectF ink = QFontMetricsF(font).tightBoundingRect(text);
  return {baseline.x() + ink.left() / detail, baseline.y() + ink.top() / detail,
          ink.width() / detail, ink.height() / detail};
}
