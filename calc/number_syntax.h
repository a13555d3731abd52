#pragma once

// The grammar of a number text, apart from its value: both arithmetic paths read the text
// this way and then build the value from the parts by their own arithmetic.

#include <cstdint>
#include <string_view>

namespace calc {

struct NumberSyntax {
  bool negative;
  std::string_view integerDigits;  // before the separator, possibly empty
  std::string_view fractionDigits; // after it, possibly empty
  int exponent;                    // with its sign; below 5000 in magnitude

  // The power of ten the digits, read as one integer, are scaled by.
  std::int64_t DecimalExponent() const {
    return exponent - static_cast<std::int64_t>(fractionDigits.size());
  }
};

// Blanks, an optional sign, digits with at most one decimal separator (at least one digit
// or the separator), an optional exponent ("e" or "E", optional sign, digits taken while
// the exponent read so far is below 500), blanks, and nothing else. Throws EConvertError
// quoting the whole text when the text does not match.
NumberSyntax ReadNumberSyntax(std::string_view text, char decimalSeparator);

// The same error, for a text whose value lies beyond the extended range.
[[noreturn]] void FailNumberText(std::string_view text);

} // namespace calc
