/*
 * Replaces lone UTF-16 surrogates with U+FFFD. As a validator, it first drops a dangling high half
 * at a full field's cursor.
 */
#include "controls/whole_characters.h"

#include <utility>

namespace {
constexpr QChar kReplacementCharacter(0xFFFD);

// True unless the unit at i is a surrogate without its partner; a non-surrogate always counts as
// paired.
bool PairedAt(const QString &text, qsizetype i) {
  if (text[i].isHighSurrogate()) {
    return i + 1 < text.size() && text[i + 1].isLowSurrogate();
  }
  if (text[i].isLowSurrogate()) {
    return i > 0 && text[i - 1].isHighSurrogate();
  }
  return true;
}
} // namespace

QString MarkUnpairedHalves(QString text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (!PairedAt(text, i)) {
      text[i] = kReplacementCharacter;
    }
  }
  return text;
}

WholeCharacters::WholeCharacters(int maxLength, QObject *parent)
    : QValidator(parent), maxLength_(maxLength) {}

QValidator::State WholeCharacters::validate(QString &input, int &pos) const {
  // Example: max 4, text "abc" plus a lone high half, cursor 4; the half goes and pos becomes 3.
  if (input.size() >= maxLength_ && pos > 0 && pos <= input.size() &&
      input[pos - 1].isHighSurrogate() && !PairedAt(input, pos - 1)) {
    input.remove(pos - 1, 1);
    --pos;
  }
  input = MarkUnpairedHalves(std::move(input));
  return Acceptable;
}
