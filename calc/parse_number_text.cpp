#include "calc/calculation_steps.h"
#include "calc/number_syntax.h"
#include "calc/powers_of_ten.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace calc::steps {
namespace {

// Accumulates the digits as value x 10 + digit, each operation rounded to extended.
// Integers below 2^64 are exact in extended, so while the value fits in 64 bits an integer
// gives the same result, and only longer digit runs pay for extended arithmetic.
class DigitAccumulator {
public:
  void Add(std::string_view digits) {
    for (const char c : digits) {
      Add(static_cast<unsigned>(c - '0'));
    }
  }

  long double Value() const { return exact_ ? static_cast<long double>(integer_) : rounded_; }

private:
  void Add(unsigned digit) {
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    if (exact_) {
      if (integer_ <= (kMax - digit) / 10) {
        integer_ = integer_ * 10 + digit;
        return;
      }
      exact_ = false;
      rounded_ = static_cast<long double>(integer_);
    }
    rounded_ *= 10.0L;
    rounded_ += static_cast<long double>(digit);
  }

  bool exact_ = true;
  std::uint64_t integer_ = 0;
  long double rounded_ = 0.0L;
};

} // namespace

long double ParseNumberText(std::string_view text, char decimalSeparator) {
  const NumberSyntax syntax = ReadNumberSyntax(text, decimalSeparator);
  DigitAccumulator digits;
  digits.Add(syntax.integerDigits);
  digits.Add(syntax.fractionDigits);

  // Once infinite, the value stays infinite through the remaining steps, so one look at
  // the end finds an overflow at any of them.
  long double magnitude = digits.Value();
  if (std::isinf(magnitude)) {
    FailNumberText(text);
  }
  const std::int64_t decimalExponent = syntax.DecimalExponent();
  if (decimalExponent <= -kPowerOfTenLimit) {
    magnitude = 0.0L;
  } else if (decimalExponent != 0) {
    // The exponent takes at most four digits, so decimalExponent < 5000 here.
    magnitude = ScaleByPowerOfTen(magnitude, static_cast<int>(decimalExponent));
    if (std::isinf(magnitude)) {
      FailNumberText(text);
    }
  }
  return syntax.negative ? -magnitude : magnitude;
}

} // namespace calc::steps
