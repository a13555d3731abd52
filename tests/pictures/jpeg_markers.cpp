#include "tests/pictures/jpeg_markers.h"

namespace {

unsigned char byteAt(const QByteArray &bytes, qsizetype offset) {
  return static_cast<unsigned char>(bytes.at(offset));
}

constexpr unsigned char kStartOfImage = 0xD8;
constexpr unsigned char kStartOfScan = 0xDA;

} // namespace

int readBigEndian16(const QByteArray &bytes, qsizetype offset) {
  return byteAt(bytes, offset) << 8 | byteAt(bytes, offset + 1);
}

std::optional<std::vector<JpegSegment>> readJpegSegments(const QByteArray &file) {
  if (file.size() < 2 || byteAt(file, 0) != 0xFF || byteAt(file, 1) != kStartOfImage) {
    return std::nullopt;
  }
  std::vector<JpegSegment> segments;
  qsizetype at = 2;
  while (at + 4 <= file.size()) {
    if (byteAt(file, at) != 0xFF) {
      return std::nullopt;
    }
    while (at + 1 < file.size() && byteAt(file, at + 1) == 0xFF) {
      ++at; // fill bytes
    }
    if (at + 4 > file.size()) {
      return std::nullopt;
    }
    const unsigned char marker = byteAt(file, at + 1);
    const int length = readBigEndian16(file, at + 2);
    if (length < 2 || at + 2 + length > file.size()) {
      return std::nullopt;
    }
    segments.push_back({marker, at + 4, file.mid(at + 4, length - 2)});
    if (marker == kStartOfScan) {
      return segments;
    }
    at += 2 + length;
  }
  return std::nullopt;
}

const JpegSegment *findSegment(const std::vector<JpegSegment> &segments, unsigned char marker) {
  for (const JpegSegment &segment : segments) {
    if (segment.marker == marker) {
      return &segment;
    }
  }
  return nullptr;
}
