#pragma once
// Reads the marker segments at the head of a JPEG file, up to the start of the
// compressed data, so tests can check how a file was written and aim damage at it.

#include <QByteArray>

#include <optional>
#include <vector>

struct JpegSegment {
  unsigned char marker = 0;    // the byte after 0xFF, e.g. 0xE0 for APP0, 0xC0 for SOF0
  qsizetype payloadOffset = 0; // where the segment's data starts, after its length field
  QByteArray payload;
};

// The segments after SOI up to and including SOS, or nothing when the file does not
// start with SOI or a segment runs past the end.
std::optional<std::vector<JpegSegment>> ReadJpegSegments(const QByteArray &file);

// The first segment with the given marker, or null.
const JpegSegment *FindSegment(const std::vector<JpegSegment> &segments, unsigned char marker);

// Big-endian 16-bit value at offset.
int ReadBigEndian16(const QByteArray &bytes, qsizetype offset);
