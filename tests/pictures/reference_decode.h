#pragma once
// A second, deliberately plain libjpeg decode (RGB bytes in a vector) to hold the
// picture decoder's output against. For files known to be valid only: a libjpeg error
// ends the test process.

#include <QByteArray>
#include <jpeglib.h>

#include <cstddef>
#include <cstdio> // before jpeglib.h, which uses FILE
#include <vector>

struct RgbPixels {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb; // rows top to bottom, 3 bytes a pixel, no padding

  const unsigned char *At(int x, int y) const {
    return rgb.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                         static_cast<std::size_t>(x)) *
                            3;
  }
};

RgbPixels ReferenceDecode(const QByteArray &jpegFile, J_DCT_METHOD dctMethod);
