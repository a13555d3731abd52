#include "controls/fonts.h"

void RegisterFontSubstitutes() {
  QFont::insertSubstitutions(
      QStringLiteral("MS Sans Serif"),
      {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"), QStringLiteral("DejaVu Sans")});
}

QFont MakeFont(const TFontDef &font) {
  QFont result(QString::fromLatin1(font.family));
  result.setPixelSize(font.height);
  result.setBold(font.bold);
  result.setStyleHint(QFont::SansSerif);
  return result;
}
