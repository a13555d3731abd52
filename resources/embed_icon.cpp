// Build-time tool: writes the pixels of a square PNG as a C++ array, the program's icon as
// main_icon.h declares it. It writes the words' values, not their bytes, so the array
// means the same on a processor of either byte order.
//
//     charge_embed_icon <icon.png> <size> <out.cpp>

#include <QImage>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char **argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s <icon.png> <size> <out.cpp>\n", argv[0]);
    return 2;
  }
  const int size = std::atoi(argv[2]);
  const QImage image =
      QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_ARGB32);
  if (image.isNull() || image.width() != size || image.height() != size) {
    std::fprintf(stderr, "%s: %s is not a %d x %d image\n", argv[0], argv[1], size, size);
    return 1;
  }
  std::FILE *out = std::fopen(argv[3], "w");
  if (!out) {
    std::perror(argv[3]);
    return 1;
  }
  const char *slash = std::strrchr(argv[1], '/');
  std::fprintf(out, "// Made from %s by charge_embed_icon at build time.\n",
               slash ? slash + 1 : argv[1]);
  std::fprintf(out, "#include \"resources/main_icon.h\"\n\nnamespace main_icon {\n");
  std::fprintf(out, "const std::uint32_t kPixels[kSize * kSize] = {\n");
  for (int y = 0; y < size; ++y) {
    const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
    for (int x = 0; x < size; ++x) {
      std::fprintf(out, "%s0x%08xu,", x % 8 == 0 ? "\n    " : " ", row[x]);
    }
  }
  std::fprintf(out, "\n};\n} // namespace main_icon\n");
  return std::fclose(out) == 0 ? 0 : 1;
}
