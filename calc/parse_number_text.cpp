#include "calc/calculation_steps.h"
#include "calc/powers_of_ten.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace calc::steps {
namespace {

// Exponent digits are taken only while the exponent read so far is below this, so "1e500"
// is read whole and "1e5000" stops before its last digit (and fails there).
constexpr int kExponentDigitStop = 500;

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }
constexpr unsigned DigitValue(char c) { return static_cast<unsigned>(c - '0'); }

// Accumulates the digits as value x 10 + digit, each operation rounded to extended.
// Integers below 2^64 are exact in extended, so while the value fits in 64 bits an integer
// gives the same result, and only longer digit runs pay for extended arithmetic.
class DigitAccumulator {
public:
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

  long double Value() const { return exact_ ? static_cast<long double>(integer_) : rounded_; }

private:
  bool exact_ = true;
  std::uint64_t integer_ = 0;
  long double rounded_ = 0.0L;
};

// Reads the text against the grammar; the value is built as it goes.
class NumberReader {
public:
  NumberReader(std::string_view text, char decimalSeparator)
      : text_(text), separator_(decimalSeparator) {}

  long double Read() {
    SkipBlanks();
    const bool negative = TakeSign() == '-';

    const std::size_t mantissaStart = position_;
    TakeDigits(nullptr);
    std::int64_t fractionDigits = 0;
    if (Take(separator_)) {
      TakeDigits(&fractionDigits);
    }
    if (position_ == mantissaStart) {
      Fail(); // neither a digit nor the separator
    }

    int exponent = 0;
    if (Take('e') || Take('E')) {
      const bool negativeExponent = TakeSign() == '-';
      while (exponent < kExponentDigitStop && position_ < text_.size() &&
             IsDigit(text_[position_])) {
        exponent = exponent * 10 + static_cast<int>(DigitValue(text_[position_++]));
      }
      exponent = negativeExponent ? -exponent : exponent;
    }

    SkipBlanks();
    if (position_ != text_.size()) {
      Fail();
    }
    const long double magnitude = Scaled(digits_.Value(), exponent - fractionDigits);
    return negative ? -magnitude : magnitude;
  }

private:
  long double Scaled(long double digits, std::int64_t decimalExponent) const {
    // Once infinite, the value stays infinite through the remaining steps, so one look
    // at the end finds an overflow at any of them.
    if (std::isinf(digits)) {
      Fail();
    }
    if (decimalExponent <= -kPowerOfTenLimit) {
      return 0.0L;
    }
    // The exponent takes at most four digits, so decimalExponent < 5000 here.
    const long double value = decimalExponent == 0
                                  ? digits
                                  : ScaleByPowerOfTen(digits, static_cast<int>(decimalExponent));
    if (std::isinf(value)) {
      Fail();
    }
    return value;
  }

  void SkipBlanks() {
    while (Take(' ')) {
    }
  }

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

  void TakeDigits(std::int64_t *count) {
    while (position_ < text_.size() && IsDigit(text_[position_])) {
      digits_.Add(DigitValue(text_[position_++]));
      if (count != nullptr) {
        ++*count;
      }
    }
  }

  [[noreturn]] void Fail() const { throw EConvertError::InvalidFloat(text_); }

  std::string_view text_;
  char separator_;
  std::size_t position_ = 0;
  DigitAccumulator digits_;
};

} // namespace

long double ParseNumberText(std::string_view text, char decimalSeparator) {
  return NumberReader(text, decimalSeparator).Read();
}

} // namespace calc::steps
