// The help photographs' decoder: lazy, once, full size, the floating-point inverse DCT,
// and a null picture instead of a crash for damaged data.

#include "controls/jpeg_picture.h"

#include "resources/read_resource.h"
#include "resources/resource_paths.h"
#include "tests/pictures/jpeg_markers.h"
#include "tests/pictures/reference_decode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>

namespace {

// The largest difference of any channel of any pixel between the decoder's picture and
// a reference decode.
int LargestChannelDifference(const QImage &image, const RgbPixels &reference) {
  int largest = 0;
  for (int y = 0; y < reference.height; ++y) {
    const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
    for (int x = 0; x < reference.width; ++x) {
      const unsigned char *expected = reference.At(x, y);
      largest =
          std::max({largest, std::abs(qRed(row[x]) - expected[0]),
                    std::abs(qGreen(row[x]) - expected[1]), std::abs(qBlue(row[x]) - expected[2])});
    }
  }
  return largest;
}

// Rows that hold a long run of the marking green, grouped into bars of adjacent rows.
int CountGreenBars(const QImage &image) {
  int bars = 0;
  bool previousRowMarked = false;
  for (int y = 0; y < image.height(); ++y) {
    int run = 0, longest = 0;
    for (int x = 0; x < image.width(); ++x) {
      const QRgb pixel = image.pixel(x, y);
      run = (qGreen(pixel) > 200 && qRed(pixel) < 100 && qBlue(pixel) < 100) ? run + 1 : 0;
      longest = std::max(longest, run);
    }
    const bool marked = longest >= 40;
    if (marked && !previousRowMarked) {
      ++bars;
    }
    previousRowMarked = marked;
  }
  return bars;
}

TEST(JpegPicture, DecodesOnlyAtTheFirstRequestAndOnlyOnce) {
  JpegPicture picture(ReadResource(resource_paths::kChargerLabelPhoto));
  ASSERT_FALSE(picture.File().isEmpty());
  EXPECT_FALSE(picture.IsDecoded());
  EXPECT_EQ(picture.DecodeCount(), 0);

  const QImage &first = picture.Image();
  EXPECT_TRUE(picture.IsDecoded());
  EXPECT_EQ(picture.DecodeCount(), 1);
  EXPECT_FALSE(first.isNull());

  const QImage &second = picture.Image();
  EXPECT_EQ(picture.DecodeCount(), 1);
  EXPECT_EQ(&first, &second);
  EXPECT_EQ(first.cacheKey(), second.cacheKey());
}

TEST(JpegPicture, CopiesOfAnUndecodedPictureStayUndecoded) {
  const JpegPicture original(ReadResource(resource_paths::kCellsPhoto));
  JpegPicture copy = original;
  EXPECT_EQ(copy.Image().size(), QSize(193, 193));
  EXPECT_FALSE(original.IsDecoded());
  EXPECT_EQ(original.DecodeCount(), 0);
}

struct Photo {
  const char *path;
  int greenBars;
};

void PrintTo(const Photo &photo, std::ostream *out) { *out << photo.path; }

class EmbeddedPhotoDecode : public ::testing::TestWithParam<Photo> {
protected:
  QByteArray file = ReadResource(GetParam().path);
};

TEST_P(EmbeddedPhotoDecode, GivesTheFullSizeOpaquePicture) {
  JpegPicture picture(file);
  const QImage &image = picture.Image();
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.size(), QSize(193, 193));
  EXPECT_EQ(image.format(), QImage::Format_RGB32);
  EXPECT_EQ(CountGreenBars(image), GetParam().greenBars)
      << "the marking bars must survive decoding";
}

TEST_P(EmbeddedPhotoDecode, MatchesAnIndependentDecodeWithinRounding) {
  // The accurate integer DCT and the floating-point one differ by rounding only (3
  // levels at most here; other builds of the library may round a little differently);
  // a swapped channel or a shifted row would differ by tens of levels.
  const RgbPixels reference = ReferenceDecode(file, JDCT_ISLOW);
  JpegPicture picture(file);
  ASSERT_EQ(picture.Image().size(), QSize(reference.width, reference.height));
  EXPECT_LE(LargestChannelDifference(picture.Image(), reference), 6);
}

TEST_P(EmbeddedPhotoDecode, UsesTheFloatingPointInverseDct) {
  // Same library, same process: the float decode is reproduced exactly, while the
  // library's default (integer) DCT gives a visibly different set of pixels somewhere.
  JpegPicture picture(file);
  EXPECT_EQ(LargestChannelDifference(picture.Image(), ReferenceDecode(file, JDCT_FLOAT)), 0);
  EXPECT_GT(LargestChannelDifference(picture.Image(), ReferenceDecode(file, JDCT_ISLOW)), 0);
}

INSTANTIATE_TEST_SUITE_P(BothPhotos, EmbeddedPhotoDecode,
                         ::testing::Values(Photo{resource_paths::kChargerLabelPhoto, 1},
                                           Photo{resource_paths::kCellsPhoto, 2}),
                         [](const auto &instance) {
                           return instance.index == 0 ? "ChargerLabel" : "Cells";
                         });

// Damaged versions of a good file, each made from its bytes.
struct Damage {
  std::string name;
  std::function<QByteArray(const QByteArray &)> apply;
};

void PrintTo(const Damage &damage, std::ostream *out) { *out << damage.name; }

qsizetype FrameOffset(const QByteArray &file) {
  return FindSegment(*ReadJpegSegments(file), 0xC0)->payloadOffset;
}

// The start-of-scan header, the last segment before the compressed data.
JpegSegment ScanHeader(const QByteArray &file) { return ReadJpegSegments(file)->back(); }

qsizetype ScanDataOffset(const QByteArray &file) {
  const JpegSegment scan = ScanHeader(file);
  return scan.payloadOffset + scan.payload.size();
}

const Damage kDamages[] = {
    {"Empty", [](const QByteArray &) { return QByteArray(); }},
    {"NotAJpeg", [](const QByteArray &) { return QByteArray("GIF89a, or anything else at all"); }},
    {"StartOfImageOnly", [](const QByteArray &good) { return good.left(2); }},
    {"HeadersWithoutScanData",
     [](const QByteArray &good) { return good.left(ScanDataOffset(good)); }},
    {"CutInTheMiddle", [](const QByteArray &good) { return good.left(good.size() / 2); }},
    {"ZeroWidth",
     [](const QByteArray &good) {
       QByteArray bad = good;
       bad[FrameOffset(good) + 3] = 0;
       bad[FrameOffset(good) + 4] = 0;
       return bad;
     }},
    {"TwelveBitSamples",
     [](const QByteArray &good) {
       QByteArray bad = good;
       bad[FrameOffset(good)] = 12;
       return bad;
     }},
    {"UnknownHuffmanTable",
     [](const QByteArray &good) {
       // The scan's first component names a table that was never defined.
       QByteArray bad = good;
       bad[ScanHeader(good).payloadOffset + 2] = static_cast<char>(0x33);
       return bad;
     }},
    {"ScanDataInverted",
     [](const QByteArray &good) {
       QByteArray bad = good;
       for (qsizetype i = ScanDataOffset(good); i < good.size() - 2; ++i) {
         bad[i] = static_cast<char>(~bad[i]);
       }
       return bad;
     }},
};

class DamagedPhoto : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedPhoto, GivesANullPictureOnceWithoutCrashing) {
  const QByteArray good = ReadResource(resource_paths::kChargerLabelPhoto);
  ASSERT_FALSE(good.isEmpty());
  JpegPicture picture(GetParam().apply(good));
  EXPECT_TRUE(picture.Image().isNull());
  EXPECT_TRUE(picture.IsDecoded());
  EXPECT_TRUE(picture.Image().isNull());
  EXPECT_EQ(picture.DecodeCount(), 1) << "a failed decode is not retried at every paint";
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedPhoto, ::testing::ValuesIn(kDamages),
                         [](const auto &instance) { return instance.param.name; });

TEST(DamagedPhoto, AGoodPictureStillDecodesAfterABadOne) {
  // The error path leaves nothing behind in the library.
  const QByteArray good = ReadResource(resource_paths::kChargerLabelPhoto);
  EXPECT_TRUE(JpegPicture::Decode(good.left(good.size() / 3)).isNull());
  EXPECT_EQ(JpegPicture::Decode(good).size(), QSize(193, 193));
}

} // namespace
