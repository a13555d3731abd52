/*
 * Walks a JPEG's marker segments from SOI up to SOS and returns, for each segment, its marker,
 * where its payload starts and the payload itself. A big-endian 16-bit reader serves both the walk
 * and the tests, and a linear search finds a segment by its marker.
 */
#include "tests/pictures/jpeg_markers.h"

namespace {

unsigned char ByteAt(const QByteArray &bytes, qsizetype offset) {
  return static_cast<unsigned char>(bytes.at(offset));
}

constexpr unsigned char kStartOfImage = 0xD8;
constexpr unsigned char kStartOfScan = 0xDA;

} // namespace

int ReadBigEndian16(const QByteArray &bytes, qsizetype offset) {
  return ByteAt(bytes, offset) << 8 | ByteAt(bytes, offset + 1);
}

std::optional<std::vector<JpegSegment>> ReadJpegSegments(const QByteArray &file) {
  if (file.size() < 2 || ByteAt(file, 0) != 0xFF || ByteAt(file, 1) != kStartOfImage) {
    return std::nullopt;
  }
  std::vector<JpegSegment> segments;
  qsizetype at = 2;
  // Each segment needs at least 0xFF, the marker byte and two length bytes; if the bytes run out
  // before SOS, the result is nullopt.
  while (at + 4 <= file.size()) {
    if (ByteAt(file, at) != 0xFF) {
      return std::nullopt;
    }
    // Skips 0xFF fill bytes so that at rests on the last 0xFF before the marker.
    while (at + 1 < file.size() && ByteAt(file, at + 1) == 0xFF) {
      ++at; // fill bytes
    }
    if (at + 4 > file.size()) {
      return std::nullopt;
    }
    const unsigned char marker = ByteAt(file, at + 1);
    const int length = ReadBigEndian16(file, at + 2);
    // The length counts its own two bytes: a length of 16 gives a 14-byte payload at at + 4, and
    // the next marker at at + 18.
    if (length < 2 || at + 2 + length > file.size()) {
      return std::nullopt;
    }
    segments.push_back({marker, at + 4, file.mid(at + 4, length - 2)});
    // Entropy-coded data follows SOS rather than further segments, so the walk ends here.
    if (marker == kStartOfScan) {
      return segments;
    }
    at += 2 + length;
  }
  return std::nullopt;
}

const JpegSegment *FindSegment(const std::vector<JpegSegment> &segments, unsigned char marker) {
  for (const JpegSegment &segment : segments) {
    if (segment.marker == marker) {
      return &segment;
    }
  }
  return nullptr;
}
