// Draws the program's icon and its two help photographs into a directory (the resources
// folder by default). The outputs are committed; the program's build never runs this.
//
//   charge_generate_pictures [output directory]

#include "resources/tools/cells.h"
#include "resources/tools/charger_label.h"
#include "resources/tools/icon.h"
#include "resources/tools/jpeg_file.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <cstdio>

namespace {

// Fails on a failed open or a short write; on success prints the name and byte count.
bool WriteFile(const QDir &dir, const QString &name, const QByteArray &bytes) {
  QFile file(dir.filePath(name));
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
    return false;
  }
  std::printf("%-16s %6lld bytes\n", qPrintable(name), static_cast<long long>(bytes.size()));
  return true;
}

// The name carries the size, so 32 gives mainicon-32.png; the printed size is read back from the
// saved file.
bool WriteIcon(const QDir &dir, int size) {
  const QString name = QString("mainicon-%1.png").arg(size);
  const QString path = dir.filePath(name);
  if (!RenderIcon(size).save(path, "PNG")) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
  }
  std::printf("%-16s %6lld bytes\n", qPrintable(name), static_cast<long long>(QFile(path).size()));
  return true;
}

// EncodeJpegNearSize picks the quality for the byte target; the quality is printed even if the
// write then fails.
bool WritePhoto(const QDir &dir, const QString &name, const QImage &picture,
                qsizetype targetBytes) {
  const EncodedPicture encoded = EncodeJpegNearSize(picture, targetBytes);
  std::printf("%-16s quality %d\n", qPrintable(name), encoded.quality);
  return WriteFile(dir, name, encoded.file);
}

} // namespace

int main(int argc, char **argv) {
  // Text needs a GUI application for its fonts, but never a screen.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QGuiApplication app(argc, argv);
  const QStringList args = QCoreApplication::arguments();
  // Without an argument, the directory comes from the CHARGE_RESOURCES_DIR macro.
  const QDir out(args.size() > 1 ? args.at(1) : QString(CHARGE_RESOURCES_DIR));
  if (!out.exists()) {
    std::fprintf(stderr, "no such directory: %s\n", qPrintable(out.path()));
    return 2;
  }

  constexpr int kPhotoSize = 193;
  // The && chain stops at the first failure, so later outputs are skipped while earlier ones stay
  // written; the order is both PNG icons, the SVG, then the two photographs.
  const bool written = WriteIcon(out, 32) && WriteIcon(out, 48) &&
                       WriteFile(out, "mainicon.svg", IconSvg().toUtf8()) &&
                       WritePhoto(out, "image1.jpg", DrawChargerLabel(kPhotoSize), 10266) &&
                       WritePhoto(out, "image2.jpg", DrawCells(kPhotoSize), 12428);
  return written ? 0 : 1;
}
