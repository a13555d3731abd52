/*
 * Walks a UTF-16 text one code point at a time, replacing each control, format or unpaired
 * surrogate code point with U+FFFD and copying the rest unchanged.
 */
#include "shell/control_marks.h"

#include <QStringView>

namespace {
bool Marked(char32_t c) {
  if (c == u'\n' || c == u'\t') {
    return false;
  }
  switch (QChar::category(c)) {
  case QChar::Other_Control:
  case QChar::Other_Format:
  case QChar::Other_Surrogate: return true;
  default: return false;
  }
}
} // namespace

QString MarkControlCharacters(const QString &text) {
  QString shown;
  shown.reserve(text.size());
  for (qsizetype i = 0; i < text.size();) {
    // A well-formed pair is one character; a lone half is read as itself.
    const bool pair =
        text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
    // A lone surrogate is read as its own code unit, whose category is Other_Surrogate, so Marked
    // replaces it.
    const char32_t c = pair ? QChar::surrogateToUcs4(text[i], text[i + 1]) : text[i].unicode();
    if (Marked(c)) {
      shown += QChar(QChar::ReplacementCharacter);
    } else {
      shown += QStringView(text).mid(i, pair ? 2 : 1);
    }
    i += pair ? 2 : 1;
  }
  return shown;
}
