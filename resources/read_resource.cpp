/*
 * Reads a whole file at once; a failed open yields an empty array.
 */
#include "resources/read_resource.h"

#include <QFile>
#include <QString>

QByteArray ReadResource(const char *path) {
  QFile file(QString::fromLatin1(path));
  if (!file.open(QIODevice::ReadOnly)) {
    return {};
  }
  return file.readAll();
}
