// The embedded files: present after linking charge_resources alone, and the photographs
// written as the program stores them (baseline JFIF 1.02, 8 bits, three components
// without subsampling, 193 x 193).

#include "resources/main_icon.h"
#include "resources/read_resource.h"
#include "resources/resource_paths.h"
#include "tests/pictures/jpeg_markers.h"

#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

#include <ostream>

namespace {

// Widens the byte through unsigned char so values from 0x80 up come out as 128 to 255 and compare
// equal to constants such as 0xE0, rather than as negative numbers from a signed char.
int ByteAt(const QByteArray &bytes, qsizetype offset) {
  return static_cast<unsigned char>(bytes.at(offset));
}

// True for the SOFn frame markers only, so collecting them catches a progressive, lossless or
// arithmetic-coded frame as well as a second baseline one.
bool IsFrameMarker(unsigned char marker) {
  // 0xC4 (Huffman tables), 0xC8 (reserved) and 0xCC (arithmetic conditioning) share the range.
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// nominalBytes is the size the file is expected to have, within the 10% tolerance of
// SizeIsCloseToItsNominalSize.
struct Photo {
  const char *path;
  qsizetype nominalBytes;
};

// Google Test calls this to print the parameter, so a failing case is reported by its resource
// path.
void PrintTo(const Photo &photo, std::ostream *out) { *out << photo.path; }

class EmbeddedPhoto : public ::testing::TestWithParam<Photo> {};

TEST_P(EmbeddedPhoto, IsBaselineJfif102WithSquarePixels) {
  ASSERT_TRUE(QFile::exists(QString::fromLatin1(GetParam().path)));
  const QByteArray file = ReadResource(GetParam().path);
  const auto segments = ReadJpegSegments(file);
  ASSERT_TRUE(segments.has_value());
  ASSERT_FALSE(segments->empty());

  // ReadJpegSegments starts reading right after SOI, so the first segment is the one that follows
  // SOI directly.
  const JpegSegment &app0 = segments->front();
  EXPECT_EQ(app0.marker, 0xE0) << "the JFIF header must follow SOI";
  // The fixed part of a JFIF APP0 payload is 14 bytes: the identifier takes 5, the version 2, the
  // units 1, the two densities 4 and the thumbnail size 2; the reads below go up to offset 11.
  ASSERT_GE(app0.payload.size(), 14);
  EXPECT_EQ(app0.payload.left(5), QByteArray("JFIF\0", 5));
  EXPECT_EQ(ByteAt(app0.payload, 5), 1);
  EXPECT_EQ(ByteAt(app0.payload, 6), 2);
  // The densities follow the units byte at offset 7; equal values mean square pixels whatever the
  // units are.
  const int xDensity = ReadBigEndian16(app0.payload, 8);
  const int yDensity = ReadBigEndian16(app0.payload, 10);
  EXPECT_GT(xDensity, 0);
  EXPECT_EQ(xDensity, yDensity) << "pixels must be square";

  // Every frame marker is gathered instead of looking for 0xC0 alone, so an extra or different
  // frame fails the comparison.
  std::vector<unsigned char> frames;
  for (const JpegSegment &segment : *segments) {
    if (IsFrameMarker(segment.marker)) {
      frames.push_back(segment.marker);
    }
  }
  ASSERT_EQ(frames, std::vector<unsigned char>{0xC0}) << "one baseline frame (SOF0), nothing else";

  // The assertion above leaves exactly one 0xC0 segment, so FindSegment cannot return null here.
  const QByteArray &frame = FindSegment(*segments, 0xC0)->payload;
  // An SOF0 payload holds the precision at 0, the height at 1, the width at 3 and the component
  // count at 5, then three bytes for each component: id, sampling factors and quantisation table.
  ASSERT_GE(frame.size(), 6);
  EXPECT_EQ(ByteAt(frame, 0), 8) << "bits per sample";
  EXPECT_EQ(ReadBigEndian16(frame, 1), 193) << "height";
  EXPECT_EQ(ReadBigEndian16(frame, 3), 193) << "width";
  ASSERT_EQ(ByteAt(frame, 5), 3) << "components";
  ASSERT_GE(frame.size(), 6 + 3 * 3);
  for (int component = 0; component < 3; ++component) {
    // The high nibble is the horizontal factor and the low nibble the vertical one, so 0x11 means
    // 1 x 1, with no subsampling.
    EXPECT_EQ(ByteAt(frame, 6 + 3 * component + 1), 0x11) << "sampling of component " << component;
  }
}

// The tolerance is 10% of the nominal size: for 10266 bytes any size from about 9239 to 11293
// passes.
TEST_P(EmbeddedPhoto, SizeIsCloseToItsNominalSize) {
  const qsizetype size = ReadResource(GetParam().path).size();
  EXPECT_NEAR(static_cast<double>(size), static_cast<double>(GetParam().nominalBytes),
              0.1 * static_cast<double>(GetParam().nominalBytes));
}

INSTANTIATE_TEST_SUITE_P(BothPhotos, EmbeddedPhoto,
                         ::testing::Values(Photo{resource_paths::kChargerLabelPhoto, 10266},
                                           Photo{resource_paths::kCellsPhoto, 12428}),
                         [](const auto &instance) {
                           return instance.index == 0 ? "ChargerLabel" : "Cells";
                         });

// The icon as built in: the pixels of mainicon-32.png, a cell and a bolt on a transparent
// background.
TEST(EmbeddedIcon, IsThe32x32PngOnATransparentBackground) {
  // The PNG is converted to ARGB32 so that it is compared format for format with the built-in
  // pixel array.
  const QImage png = QImage(QStringLiteral(CHARGE_ICON_PNG)).convertToFormat(QImage::Format_ARGB32);
  ASSERT_EQ(png.size(), QSize(main_icon::kSize, main_icon::kSize));
  const QImage icon(reinterpret_cast<const uchar *>(main_icon::kPixels), main_icon::kSize,
                    main_icon::kSize, QImage::Format_ARGB32);
  EXPECT_EQ(icon, png);
  // The four corners must be fully transparent.
  for (const QPoint corner : {QPoint(0, 0), QPoint(31, 0), QPoint(0, 31), QPoint(31, 31)}) {
    EXPECT_EQ(qAlpha(icon.pixel(corner)), 0) << corner.x() << "," << corner.y();
  }
  // Counts the fully opaque pixels; more than 256 of the 1024 must be opaque.
  int opaque = 0;
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      opaque += qAlpha(icon.pixel(x, y)) == 255;
    }
  }
  EXPECT_GT(opaque, 32 * 32 / 4) << "the cell and the bolt should fill a good part of the icon";
}

} // namespace
