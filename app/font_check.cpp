/*
 * Checks, once the application object exists, whether the window's font can draw every letter of
 * the captions, and warns on standard error when it cannot. Shows walks the text code point by
 * code point, skips spaces, and fails at the first one the font's metrics lack.
 */
#include "app/font_check.h"

#include "controls/fonts.h"

#include <QFontMetrics>
#include <QString>

#include <cstdio>

namespace {
// The scripts of the captions in both languages: Latin and Cyrillic letters and digits.
constexpr const char16_t *kCaptionLetters = u"Calculate Расчитать Ёё 0123456789";

bool Shows(const QFont &font, const QString &text) {
  const QFontMetrics metrics(font);
  // toUcs4 joins surrogate pairs, so each character is checked whole rather than as two halves.
  for (const char32_t character : text.toUcs4()) {
    if (character != U' ' && !metrics.inFontUcs4(character)) {
      return false;
    }
  }
  return true;
}
} // namespace

void WarnWithoutAFontForTheCaptions(const std::string &program) {
  if (Shows(MakeFont(kWindowFont), QString::fromUtf16(kCaptionLetters))) {
    return;
  }
  std::fprintf(
      stderr,
      "%s: warning: no installed font shows the captions' letters (Latin and Cyrillic), so "
      "they show as boxes; install a font such as Liberation Sans (fonts-liberation).\n",
      program.c_str());
}
