/*
 * Turns eighteen scaled digits into at most fifteen significant digits and lays them out as text.
 * DecimalFromEighteenDigits rounds away the last three digits and strips trailing zeros.
 * LayOutNumberText then picks the positional or exponent form from the Decimal's exponent, writing
 * into a fixed TextBuilder buffer. TextWithoutDigits covers infinities, NaN and zero, which have
 * no Decimal; a caller checks it first and lays out digits only when it returns empty.
 */
#include "calc/number_text_layout.h"

#include <cstdlib>

namespace calc {
namespace {

constexpr std::uint64_t kTenTo14 = 100'000'000'000'000;
constexpr std::uint64_t kTenTo15 = 1'000'000'000'000'000;

// Drops the trailing zeros of a nonzero number of at most 15 digits, returning how many
// there were.
int StripTrailingZeros(std::uint64_t &number) {
  int zeros = 0;
  // Steps of 8, 4, 2 and 1 strip up to 15 zeros in four tests; for example, 120000 fails the 8
  // step, becomes 12 at the 4 step and then fails the rest, giving 4.
  if (number % 100'000'000 == 0) {
    number /= 100'000'000;
    zeros += 8;
  }
  if (number % 10'000 == 0) {
    number /= 10'000;
    zeros += 4;
  }
  if (number % 100 == 0) {
    number /= 100;
    zeros += 2;
  }
  if (number % 10 == 0) {
    number /= 10;
    zeros += 1;
  }
  return zeros;
}

// Collects the characters of the text; long enough for any layout below.
class TextBuilder {
public:
  void Add(char c) { buffer_[length_++] = c; }
  void Add(char c, int times) {
    for (int i = 0; i < times; ++i) {
      Add(c);
    }
  }
  void AddDigits(const Decimal &decimal, int from, int to) {
    for (int i = from; i < to; ++i) {
      Add(decimal.digits[static_cast<std::size_t>(i)]);
    }
  }
  void AddInteger(int value) {
    std::array<char, 8> reversed{};
    std::size_t count = 0;
    do {
      reversed[count++] = static_cast<char>('0' + value % 10);
      value /= 10;
    } while (value != 0);
    while (count != 0) {
      Add(reversed[--count]);
    }
  }
  std::string Text() const { return {buffer_.data(), length_}; }

private:
  std::array<char, 32> buffer_{};
  std::size_t length_ = 0;
};

} // namespace

Decimal DecimalFromEighteenDigits(std::uint64_t scaled, int exponent) {
  std::uint64_t leading = scaled / 1000;
  // The 16th digit is the hundreds digit of the eighteen: 123456789012345678 keeps
  // 123456789012345, and its 6 rounds that up to ...346. The last two digits play no part.
  if ((scaled / 100) % 10 >= 5) {
    ++leading;
    // All nines round up to 10^15, which has sixteen digits, so the result becomes 10^14, stripped
    // to "1", with the exponent one higher.
    if (leading == kTenTo15) {
      leading = kTenTo14;
      ++exponent;
    }
  }

  Decimal decimal{};
  decimal.exponent = exponent;
  // The count is fifteen less the stripped zeros, and the digits are filled from the last place
  // backwards.
  decimal.count = kSignificantDigits - StripTrailingZeros(leading);
  for (int i = decimal.count - 1; i >= 0; --i) {
    decimal.digits[static_cast<std::size_t>(i)] = static_cast<char>('0' + leading % 10);
    leading /= 10;
  }
  return decimal;
}

std::string TextWithoutDigits(const ExtendedFields &fields) {
  if (fields.IsInfinityOrNaN()) {
    if (fields.IsNaN()) {
      return "NAN";
    }
    return fields.negative ? "-INF" : "INF";
  }
  if (fields.IsZero()) {
    return "0"; // negative zero too
  }
  return {};
}

std::string LayOutNumberText(const Decimal &decimal, bool negative, char decimalSeparator) {
  const int e = decimal.exponent;
  TextBuilder text;
  if (negative) {
    text.Add('-');
  }
  if (e >= -3 && e <= 15) {
    if (e <= 0) {
      text.Add('0');
      text.Add(decimalSeparator);
      // For example, digits 123 with exponent -3 write "0.", three zeros, then 123, giving
      // 0.000123.
      text.Add('0', -e);
      text.AddDigits(decimal, 0, decimal.count);
    } else if (decimal.count <= e) {
      text.AddDigits(decimal, 0, decimal.count);
      text.Add('0', e - decimal.count);
    } else {
      text.AddDigits(decimal, 0, e);
      text.Add(decimalSeparator);
      text.AddDigits(decimal, e, decimal.count);
    }
  } else {
    text.AddDigits(decimal, 0, 1);
    if (decimal.count > 1) {
      text.Add(decimalSeparator);
      text.AddDigits(decimal, 1, decimal.count);
    }
    text.Add('E');
    // The written exponent is one below the Decimal's, since 0.d1d2... x 10^e equals d1.d2... x
    // 10^(e-1): digits 12 with exponent 17 give "1.2E16".
    if (e - 1 < 0) {
      text.Add('-');
    }
    text.AddInteger(std::abs(e - 1));
  }
  return text.Text();
}

} // namespace calc
