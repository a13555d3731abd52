#include "controls/jpeg_picture.h"

#include <jpeglib.h>

#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE and size_t declared first
#include <utility>

namespace {

// libjpeg reports errors through a callback that must not return. Throwing through its
// C frames is undefined, so the callback jumps back to the decode call instead.
struct ErrorManager {
  jpeg_error_mgr library;
  std::jmp_buf failed;
};

[[noreturn]] void AbandonDecode(j_common_ptr info) {
  std::longjmp(reinterpret_cast<ErrorManager *>(info->err)->failed, 1);
}

// A warning means corrupt data (a truncated file, a bad Huffman code); libjpeg would go
// on and fill the rest with grey. A half-grey picture is worse than none, so warnings
// end the decode like errors do. Trace messages (level > 0) are ignored.
void AbandonOnWarning(j_common_ptr info, int level) {
  if (level < 0) {
    AbandonDecode(info);
  }
}

void StayQuiet(j_common_ptr) {}

// Kept free of C++ objects with destructors: a longjmp out of libjpeg lands in this
// frame, and the picture it writes lives in the caller's frame.
bool DecodeInto(const QByteArray &jpegFile, QImage *picture) {
  jpeg_decompress_struct info{};
  ErrorManager errors{};
  info.err = jpeg_std_error(&errors.library);
  errors.library.error_exit = AbandonDecode;
  errors.library.emit_message = AbandonOnWarning;
  errors.library.output_message = StayQuiet;
  if (setjmp(errors.failed)) {
    jpeg_destroy_decompress(&info);
    return false;
  }

  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char *>(jpegFile.constData()),
               static_cast<unsigned long>(jpegFile.size()));
  jpeg_read_header(&info, TRUE);
  info.dct_method = JDCT_FLOAT;
  info.out_color_space = JCS_RGB;
  info.scale_num = 1;
  info.scale_denom = 1;
  jpeg_start_decompress(&info);

  *picture = QImage(static_cast<int>(info.output_width), static_cast<int>(info.output_height),
                    QImage::Format_RGB888);
  if (picture->isNull()) {
    AbandonDecode(reinterpret_cast<j_common_ptr>(&info));
  }
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = picture->scanLine(static_cast<int>(info.output_scanline));
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

} // namespace

JpegPicture::JpegPicture(QByteArray jpegFile) : file_(std::move(jpegFile)) {}

const QImage &JpegPicture::Image() {
  if (!decoded_) {
    image_ = Decode(file_);
    decoded_ = true;
    ++decodeCount_;
  }
  return image_;
}

QImage JpegPicture::Decode(const QByteArray &jpegFile) {
  QImage picture;
  if (!DecodeInto(jpegFile, &picture)) {
    return {};
  }
  // RGB32 is what the raster painter draws without converting on every paint.
  return std::move(picture).convertToFormat(QImage::Format_RGB32);
}
