#include "controls/colour_key.h"

#include "controls/shape.h"

#include <QPainter>
#include <gtest/gtest.h>

#include <bit>
#include <vector>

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

namespace {
// The colour key reads rows of Format_RGB32 as whole QRgb words. That holds on every
// processor because Qt keeps the 32-bit formats as words in the machine's own byte order,
// unlike the byte formats, whose bytes come in a fixed order. A big-endian machine is
// where reading one as the other goes wrong.
TEST(PixelLayout, WordFormatsFollowTheMachineByteOrderAndByteFormatsDoNot) {
  const QRgb colour = qRgb(0x11, 0x22, 0x33);
  auto bytesOf = [colour](QImage::Format format) {
    QImage image(1, 1, format);
    image.setPixel(0, 0, colour);
    const uchar *bits = image.constBits();
    return std::vector<int>(bits, bits + image.depth() / 8);
  };
  const std::vector<int> word = std::endian::native == std::endian::little
                                    ? std::vector<int>{0x33, 0x22, 0x11, 0xff}
                                    : std::vector<int>{0xff, 0x11, 0x22, 0x33};
  EXPECT_EQ(bytesOf(QImage::Format_RGB32), word);
  EXPECT_EQ(bytesOf(QImage::Format_ARGB32), word);
  EXPECT_EQ(bytesOf(QImage::Format_RGBX8888), (std::vector<int>{0x11, 0x22, 0x33, 0xff}));
  EXPECT_EQ(bytesOf(QImage::Format_RGB888), (std::vector<int>{0x11, 0x22, 0x33}));
}

// A render in any format cuts out the same points: the key and its near misses differ in
// one channel each, so a channel read from the wrong byte shows.
TEST(RegionWithoutColour, IsTheSameForAnyPixelFormat) {
  constexpr QRgb key = qRgb(0x10, 0x80, 0xf0); // no two channels alike
  QImage pattern(5, 3, QImage::Format_RGB32);
  pattern.fill(key);
  pattern.setPixel(1, 0, qRgb(0xf0, 0x80, 0x10)); // the key's channels reversed
  pattern.setPixel(2, 1, qRgb(0x10, 0x80, 0xf1));
  pattern.setPixel(3, 1, qRgb(0x11, 0x80, 0xf0));
  pattern.setPixel(0, 2, qRgb(0x10, 0x81, 0xf0));
  const QRegion expected = QRegion(1, 0, 1, 1) + QRegion(2, 1, 2, 1) + QRegion(0, 2, 1, 1);
  for (const QImage::Format format :
       {QImage::Format_RGB32, QImage::Format_ARGB32, QImage::Format_ARGB32_Premultiplied,
        QImage::Format_RGBX8888, QImage::Format_RGBA8888, QImage::Format_RGB888,
        QImage::Format_BGR888}) {
    SCOPED_TRACE(format);
    EXPECT_EQ(RegionWithoutColour(pattern.convertToFormat(format), key), expected);
  }
}
} // namespace
