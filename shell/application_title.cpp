/*
 * Derives a title from a path. For example, "/usr/bin/CHARGE.bin" becomes "Charge"; with no
 * separator, lastIndexOf gives -1 and the whole path is used.
 */
#include "shell/application_title.h"

namespace {
constexpr qsizetype kMaxTitleLength = 255;
}

QString DeriveApplicationTitle(const QString &executablePath, QChar pathSeparator) {
  QString name = executablePath.mid(executablePath.lastIndexOf(pathSeparator) + 1);
  const qsizetype stop = name.indexOf(u'.');
  if (stop >= 0) {
    name.truncate(stop);
  }
  if (name.size() > 1) {
    name = name.front() + name.mid(1).toLower();
  }
  return name.left(kMaxTitleLength);
}
