/*
 * Encodes an image as an in-memory JPEG through libjpeg with a fixed header and sampling layout,
 * and searches the quality range for the encoding whose size is closest to a target.
 * EncodeJpegNearSize calls EncodeJpeg once per quality from 40 to 95, which is 56 full encodings,
 * and keeps the nearest one.
 */
#include "resources/tools/jpeg_file.h"

#include <jpeglib.h>

#include <cstdio>
#include <cstdlib>

QByteArray EncodeJpeg(const QImage &image, int quality) {
  // RGB888 rows hold three bytes per pixel, matching input_components 3 and JCS_RGB, so each
  // scanline can be passed to libjpeg as it is.
  const QImage rgb = image.convertToFormat(QImage::Format_RGB888);

  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors); // a tool: a libjpeg error may end the process
  jpeg_create_compress(&info);
  unsigned char *buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);

  info.image_width = static_cast<JDIMENSION>(rgb.width());
  info.image_height = static_cast<JDIMENSION>(rgb.height());
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  // jpeg_set_defaults reads in_color_space, so it must follow it, and every override below must
  // follow it or it would reset them.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  info.write_JFIF_header = TRUE;
  info.JFIF_major_version = 1;
  info.JFIF_minor_version = 2;
  info.density_unit = 0; // no unit: the densities only give the pixel aspect, 1:1
  info.X_density = 1;
  info.Y_density = 1;
  // A sampling factor of 1 on every component means the chroma is not subsampled.
  for (int c = 0; c < info.num_components; ++c) {
    info.comp_info[c].h_samp_factor = 1;
    info.comp_info[c].v_samp_factor = 1;
  }

  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    auto *row = const_cast<JSAMPROW>(rgb.constScanLine(static_cast<int>(info.next_scanline)));
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);

  // jpeg_mem_dest allocated the buffer with malloc, so it is copied here and then freed.
  QByteArray file(reinterpret_cast<const char *>(buffer), static_cast<qsizetype>(size));
  std::free(buffer);
  return file;
}

EncodedPicture EncodeJpegNearSize(const QImage &image, qsizetype targetBytes) {
  EncodedPicture best;
  for (int quality = 40; quality <= 95; ++quality) {
    QByteArray file = EncodeJpeg(image, quality);
    // The strict less-than keeps the lower quality on a tie. With a target of 10000, 9800 bytes at
    // quality 70 and 10200 at 71 are both 200 off, so 70 is kept.
    if (best.file.isEmpty() ||
        std::llabs(file.size() - targetBytes) < std::llabs(best.file.size() - targetBytes)) {
      best = {std::move(file), quality};
    }
  }
  return best;
}
