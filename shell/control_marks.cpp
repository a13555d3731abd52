#include "shell/control_marks.h"

QString MarkControlCharacters(QString text) {
  for (QChar &c : text) {
    if (c.category() == QChar::Other_Control && c != u'\n' && c != u'\t') {
      c = QChar(QChar::ReplacementCharacter);
    }
  }
  return text;
}
