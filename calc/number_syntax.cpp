/*
 * Reads a number text left to right with one cursor over a borrowed view, splitting it into sign,
 * integer digits, fraction digits and a signed exponent without computing any value.
 * ReadNumberSyntax makes a fresh SyntaxReader for each call, and Read takes blanks, sign,
 * mantissa, exponent and trailing blanks in that order. An empty mantissa or any leftover
 * character throws through FailNumberText, quoting the whole text. The digit views in the result
 * point into the caller's text, so that text must outlive them.
 */
#include "calc/number_syntax.h"

#include "calc/errors.h"

namespace calc {
namespace {

// Exponent digits are taken only while the exponent read so far is below this, so "1e500"
// is read whole and "1e5000" stops before its last digit (and fails there).
constexpr int kExponentDigitStop = 500;

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

class SyntaxReader {
public:
  SyntaxReader(std::string_view text, char decimalSeparator)
      : text_(text), separator_(decimalSeparator) {}

  NumberSyntax Read() {
    NumberSyntax syntax{};
    SkipBlanks();
    // No sign yields '\0', which reads as positive.
    syntax.negative = TakeSign() == '-';

    const std::size_t mantissaStart = position_;
    syntax.integerDigits = TakeDigits();
    if (Take(separator_)) {
      syntax.fractionDigits = TakeDigits();
    }
    // A lone separator passes here with both digit runs empty, as the grammar allows; "-e5" fails
    // here, since only the sign was taken.
    if (position_ == mantissaStart) {
      FailNumberText(text_); // neither a digit nor the separator
    }

    if (Take('e') || Take('E')) {
      const bool negativeExponent = TakeSign() == '-';
      int exponent = 0;
      // An 'e' with no digits after it leaves the exponent at 0, so "1e" reads as 1.
      while (exponent < kExponentDigitStop && position_ < text_.size() &&
             IsDigit(text_[position_])) {
        exponent = exponent * 10 + (text_[position_++] - '0');
      }
      syntax.exponent = negativeExponent ? -exponent : exponent;
    }

    SkipBlanks();
    if (position_ != text_.size()) {
      FailNumberText(text_);
    }
    return syntax;
  }

private:
  void SkipBlanks() {
    while (Take(' ')) {
    }
  }

  // Advances only on a match, so a failed Take leaves the cursor where the next alternative can
  // try it.
  bool Take(char wanted) {
    if (position_ < text_.size() && text_[position_] == wanted) {
      ++position_;
      return true;
    }
    return false;
  }

  char TakeSign() {
    if (Take('+')) {
      return '+';
    }
    return Take('-') ? '-' : '\0';
  }

  std::string_view TakeDigits() {
    const std::size_t start = position_;
    while (position_ < text_.size() && IsDigit(text_[position_])) {
      ++position_;
    }
    return text_.substr(start, position_ - start);
  }

  std::string_view text_;
  char separator_;
  std::size_t position_ = 0;
};

} // namespace

NumberSyntax ReadNumberSyntax(std::string_view text, char decimalSeparator) {
  return SyntaxReader(text, decimalSeparator).Read();
}

void FailNumberText(std::string_view text) { throw EConvertError::InvalidFloat(text); }

} // namespace calc
