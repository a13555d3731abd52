/*
 * Builds a QRegion of every pixel not of the key colour. Each row is split into runs of non-key
 * pixels, and consecutive rows with identical runs merge into one band, so a plain picture yields
 * few rectangles.
 */
#include "mainwindow/colour_key.h"

#include <vector>

namespace {
struct Run {
  int left, right; // right exclusive
  bool operator==(const Run &) const = default;
};

// Skips key pixels, then collects non-key ones, in turn. Example: width 5 with the key at x=0 and
// x=3 gives [1,3) and [4,5). An all-key row gives none.
std::vector<Run> RunsWithoutKey(const QRgb *row, int width, QRgb key) {
  std::vector<Run> runs;
  int x = 0;
  while (x < width) {
    while (x < width && (row[x] & RGB_MASK) == key) ++x;
    const int start = x;
    while (x < width && (row[x] & RGB_MASK) != key) ++x;
    if (x > start) runs.push_back({start, x});
  }
  return runs;
}
} // namespace

QRegion RegionWithoutColour(const QImage &source, QRgb key) {
  // RGB32 and the mask on both sides ignore alpha, so only colour channels are compared.
  const QImage image = source.convertToFormat(QImage::Format_RGB32);
  key &= RGB_MASK;
  std::vector<QRect> rects;
  std::vector<Run> band;
  int bandTop = 0;
  auto closeBand = [&](int bandBottom) {
    for (const Run &run : band) rects.emplace_back(run.left, bandTop, run.right - run.left,
                                                   bandBottom - bandTop);
  };
  for (int y = 0; y < image.height(); ++y) {
    auto runs = RunsWithoutKey(reinterpret_cast<const QRgb *>(image.constScanLine(y)),
                               image.width(), key);
    // A row equal to the open band extends it. Otherwise the band so far becomes rectangles from
    // bandTop down to y.
    if (y > 0 && runs == band) continue;
    closeBand(y);
    band = std::move(runs);
    bandTop = y;
  }
  closeBand(image.height());

  QRegion region;
  // Rows sorted top to bottom with their runs left to right form valid y-x bands.
  region.setRects(rects.data(), static_cast<int>(rects.size()));
  return region;
}
