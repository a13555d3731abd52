#include "controls/fonts.h"

#include <QFontDatabase>
#include <QHash>

namespace {
// The face to ask for in place of a stored face name. Asked for a face it lacks, Qt
// first has fontconfig sort every installed font for fallbacks, once per script of the
// text, before it tries the substitutes; naming the face the machine has skips that.
QString InstalledFace(const QString &stored) {
  static QHash<QString, QString> chosen;
  if (const auto known = chosen.constFind(stored); known != chosen.cend()) {
    return *known;
  }
  const QStringList installed = QFontDatabase::families();
  QStringList candidates{stored};
  candidates += QFont::substitutes(stored);
  for (const QString &face : candidates) {
    for (const QString &family : installed) {
      if (family.compare(face, Qt::CaseInsensitive) == 0) {
        chosen.insert(stored, family);
        return family;
      }
    }
  }
  return stored; // none installed: Qt's own fallback decides, as it would anyway
}
} // namespace

void RegisterFontSubstitutes() {
  QFont::insertSubstitutions(
      QStringLiteral("MS Sans Serif"),
      {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"), QStringLiteral("DejaVu Sans")});
}

QFont MakeFont(const TFontDef &font) {
  QFont result(InstalledFace(QString::fromLatin1(font.family)));
  result.setPixelSize(font.height);
  result.setBold(font.bold);
  result.setStyleHint(QFont::SansSerif);
  return result;
}
