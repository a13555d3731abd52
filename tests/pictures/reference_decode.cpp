/*
 * Decodes a whole JPEG from memory with libjpeg's standard error manager into tightly packed RGB
 * rows, using the inverse DCT the caller chooses.
 */
#include "tests/pictures/reference_decode.h"

RgbPixels ReferenceDecode(const QByteArray &jpegFile, J_DCT_METHOD dctMethod) {
  jpeg_decompress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char *>(jpegFile.constData()),
               static_cast<unsigned long>(jpegFile.size()));
  jpeg_read_header(&info, TRUE);
  // Both settings must come after jpeg_read_header, which fills in the defaults, and before
  // jpeg_start_decompress, which fixes them.
  info.dct_method = dctMethod;
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);

  RgbPixels pixels;
  pixels.width = static_cast<int>(info.output_width);
  pixels.height = static_cast<int>(info.output_height);
  const std::size_t stride = static_cast<std::size_t>(info.output_width) * 3;
  pixels.rgb.resize(stride * info.output_height);
  // Reads one scanline per call into its own row; output_scanline advances by the rows read.
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = pixels.rgb.data() + stride * info.output_scanline;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return pixels;
}
