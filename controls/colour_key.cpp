#include "controls/colour_key.h"

#include <cmath>
#include <vector>

namespace {
struct Run {
  int left, right; // right exclusive
  bool operator==(const Run &) const = default;
};

// The device pixels that make up logical pixels [from, from + 1) at this scale.
struct Span {
  int first, last; // inclusive
};
Span DeviceSpan(int logical, qreal scale, int deviceLimit) {
  const int first = static_cast<int>(std::floor(logical * scale));
  const int last = static_cast<int>(std::ceil((logical + 1) * scale)) - 1;
  return {first, std::min(last, deviceLimit - 1)};
}

// Which logical pixels of one row are drawn: those none of whose device pixels has the
// key colour. A pixel the key shows through even in part is left out, so at any scale
// the key colour never reaches the screen.
std::vector<bool> DrawnPixels(const QImage &image, int logicalY, int logicalWidth, qreal scale,
                              QRgb key) {
  std::vector<bool> drawn(static_cast<std::size_t>(logicalWidth), true);
  const Span rows = DeviceSpan(logicalY, scale, image.height());
  for (int y = rows.first; y <= rows.last; ++y) {
    const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
    for (int x = 0; x < logicalWidth; ++x) {
      if (!drawn[static_cast<std::size_t>(x)]) {
        continue;
      }
      const Span columns = DeviceSpan(x, scale, image.width());
      for (int dx = columns.first; dx <= columns.last; ++dx) {
        if ((line[dx] & RGB_MASK) == key) {
          drawn[static_cast<std::size_t>(x)] = false;
          break;
        }
      }
    }
  }
  return drawn;
}

// The runs of drawn pixels in [0, width), left to right.
template <class IsDrawn> std::vector<Run> DrawnRuns(int width, IsDrawn isDrawn) {
  std::vector<Run> runs;
  int x = 0;
  while (x < width) {
    while (x < width && !isDrawn(x)) {
      ++x;
    }
    const int start = x;
    while (x < width && isDrawn(x)) {
      ++x;
    }
    if (x > start) {
      runs.push_back({start, x});
    }
  }
  return runs;
}

// At scale 1 a row's runs come straight from its pixels: the common case, and the one
// start-up waits for.
std::vector<Run> RunsOfRow(const QImage &image, int y, QRgb key) {
  const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
  return DrawnRuns(image.width(), [line, key](int x) { return (line[x] & RGB_MASK) != key; });
}

std::vector<Run> RunsOfScaledRow(const QImage &image, int logicalY, int logicalWidth, qreal scale,
                                 QRgb key) {
  const std::vector<bool> drawn = DrawnPixels(image, logicalY, logicalWidth, scale, key);
  return DrawnRuns(logicalWidth, [&drawn](int x) { return drawn[static_cast<std::size_t>(x)]; });
}
} // namespace

QRegion RegionWithoutColour(const QImage &source, QRgb key) {
  // Rows of Format_RGB32 are 32-bit words 0xffRRGGBB in the machine's own byte order, so
  // they read as QRgb words on a big-endian processor too. A byte format (RGB888,
  // RGBX8888) would not: it is converted here first.
  const QImage image = source.convertToFormat(QImage::Format_RGB32);
  const qreal scale = source.devicePixelRatio();
  const int width = static_cast<int>(std::lround(image.width() / scale));
  const int height = static_cast<int>(std::lround(image.height() / scale));
  key &= RGB_MASK;

  std::vector<QRect> rects;
  std::vector<Run> band;
  int bandTop = 0;
  auto closeBand = [&](int bandBottom) {
    for (const Run &run : band) {
      rects.emplace_back(run.left, bandTop, run.right - run.left, bandBottom - bandTop);
    }
  };
  for (int y = 0; y < height; ++y) {
    auto runs =
        scale == 1.0 ? RunsOfRow(image, y, key) : RunsOfScaledRow(image, y, width, scale, key);
    if (y > 0 && runs == band) {
      continue; // rows alike merge into one band
    }
    closeBand(y);
    band = std::move(runs);
    bandTop = y;
  }
  closeBand(height);

  QRegion region;
  // Rows sorted top to bottom with their runs left to right form valid y-x bands.
  region.setRects(rects.data(), static_cast<int>(rects.size()));
  return region;
}
