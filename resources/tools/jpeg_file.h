#pragma once
// Writes the pictures the way the program stores them: baseline JPEG, JFIF 1.02 header
// with square pixels, 8 bits, three components, no chroma subsampling.

#include <QByteArray>
#include <QImage>

QByteArray EncodeJpeg(const QImage &image, int quality);

struct EncodedPicture {
  QByteArray file;
  int quality = 0;
};

// The encoding whose size comes closest to targetBytes over the qualities 40..95.
EncodedPicture EncodeJpegNearSize(const QImage &image, qsizetype targetBytes);
