#include "controls/colour_key.h"

#include "controls/shape.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace {
constexpr QRgb kKey = qRgb(255, 0, 255);

TEST(RegionWithoutColour, KeepsExactlyThePixelsOfOtherColours) {
  QImage image(6, 4, QImage::Format_RGB32);
  image.fill(kKey);
  image.setPixel(1, 0, qRgb(0, 0, 0));
  image.setPixel(2, 0, qRgb(0, 0, 0));
  image.setPixel(1, 1, qRgb(255, 0, 254)); // one off the key is not the key
  image.setPixel(2, 1, qRgb(1, 2, 3));
  image.setPixel(5, 3, qRgb(9, 9, 9));
  const QRegion region = RegionWithoutColour(image, kKey);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      EXPECT_EQ(region.contains(QPoint(x, y)), image.pixel(x, y) != kKey) << x << "," << y;
    }
  }
}

TEST(RegionWithoutColour, MergesRepeatedRowsIntoBands) {
  QImage image(50, 40, QImage::Format_RGB32);
  image.fill(kKey);
  QPainter(&image).fillRect(10, 5, 20, 30, Qt::black);
  const QRegion region = RegionWithoutColour(image, kKey);
  EXPECT_EQ(region.rectCount(), 1);
  EXPECT_EQ(region.boundingRect(), QRect(10, 5, 20, 30));
}

} // namespace

namespace {
// At a scale of 2 each logical pixel is four device pixels; it stays only when none of
// them shows the key.
TEST(RegionWithoutColour, AtScaleTwoKeepsOnlyLogicalPixelsWithNoKeyInThem) {
  QImage image(8, 4, QImage::Format_RGB32);
  image.fill(kKey);
  image.setDevicePixelRatio(2);
  QPainter painter(&image);
  painter.scale(0.5, 0.5);                        // paint in device pixels
  painter.fillRect(QRect(0, 0, 4, 2), Qt::black); // logical (0,0) and (1,0), whole
  painter.fillRect(QRect(5, 0, 1, 2), Qt::black); // half of logical (2,0)
  painter.end();
  const QRegion region = RegionWithoutColour(image, kKey);
  EXPECT_EQ(region, QRegion(0, 0, 2, 1));
}
} // namespace

namespace {
// The outline covers exactly the outermost pixels of the shape, at scale 1 and at 2:
// otherwise the key would cut a panel edge away at one scale or show it at the other.
TEST(ShapeOutline, CoversExactlyTheOutermostPixelsAtAnyScale) {
  for (const qreal scale : {1.0, 2.0}) {
    SCOPED_TRACE(scale);
    QWidget owner;
    TShape shape(&owner, QStringLiteral("Square"), QRect(0, 0, 25, 25), TShapeType::stRoundRect,
                 clRed, clBlack);
    QImage image(QSize(25, 25) * scale, QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    image.fill(kKey);
    shape.render(&image);
    const int last = static_cast<int>(25 * scale) - 1;
    const int middle = last / 2;
    const int outline = static_cast<int>(scale); // device pixels of a one-pixel pen
    for (int i = 0; i < outline; ++i) {
      EXPECT_EQ(image.pixel(i, middle), qRgb(0, 0, 0)) << "left " << i;
      EXPECT_EQ(image.pixel(last - i, middle), qRgb(0, 0, 0)) << "right " << i;
      EXPECT_EQ(image.pixel(middle, i), qRgb(0, 0, 0)) << "top " << i;
      EXPECT_EQ(image.pixel(middle, last - i), qRgb(0, 0, 0)) << "bottom " << i;
    }
    EXPECT_EQ(image.pixel(outline, middle), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(last - outline, middle), qRgb(255, 0, 0));
  }
}
} // namespace
