#pragma once
// A JPEG file kept as its bytes and turned into a bitmap only when somebody first asks
// for it: a picture that is never shown is never decoded, and one that is shown often
// is decoded once.

#include <QByteArray>
#include <QImage>

class JpegPicture {
public:
  explicit JpegPicture(QByteArray jpegFile);

  // The decoded picture at full scale (QImage::Format_RGB32), decoded on the first call
  // and kept for every later one. Null when the data is not a readable JPEG file; a
  // failed decode is not retried.
  const QImage &Image();

  bool IsDecoded() const { return decoded_; }
  // How many times this picture ran the decoder: 0 before the first Image(), 1 after.
  int DecodeCount() const { return decodeCount_; }
  const QByteArray &File() const { return file_; }

  // Decodes a complete JPEG file with the floating-point inverse DCT. Any error or
  // corrupt-data warning from the library gives a null image.
  static QImage Decode(const QByteArray &jpegFile);

private:
  QByteArray file_;
  QImage image_;
  bool decoded_ = false;
  int decodeCount_ = 0;
};
