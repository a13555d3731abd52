#pragma once
// A field never holds half a character. A character outside the Basic Multilingual Plane
// (an emoji, say) is a pair of UTF-16 halves, and Qt cuts what does not fit in a full
// field by halves, which can leave the first half of the last character; a half alone,
// however it came, turns into "?" in every conversion to UTF-8 (the clipboard, the texts
// the arithmetic reads and quotes in its errors).

#include <QString>
#include <QValidator>

// The text with every half that has no partner replaced by U+FFFD, the replacement
// character, which every conversion keeps as what it is.
QString MarkUnpairedHalves(QString text);

// For a field of at most `maxLength` halves. When the field is full, a first half just
// before the cursor with no second half after it is what the cut left of the last character
// put in, and goes, so the cut falls between two characters; any other half alone is
// marked. Every text is acceptable.
class WholeCharacters : public QValidator {
public:
  WholeCharacters(int maxLength, QObject *parent);
  State validate(QString &input, int &pos) const override;

private:
  int maxLength_;
};
