#include "calc/calculation_steps.h"
#include "calc/powers_of_ten.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace calc::steps {
namespace {

constexpr int kSignificantDigits = 15;
constexpr std::uint64_t kTenTo14 = 100'000'000'000'000;
constexpr std::uint64_t kTenTo15 = 1'000'000'000'000'000;
constexpr std::uint64_t kTenTo17 = 100'000'000'000'000'000;
constexpr std::uint64_t kTenTo18 = 1'000'000'000'000'000'000;

// The magnitude as 0.d1...dk x 10^exponent, k <= 15, no trailing zeros.
struct Decimal {
  std::array<char, kSignificantDigits> digits;
  int count;
  int exponent;
};

// Rounds 0 <= x < 2^63 to an integer, to nearest with ties to even (the rounding a call
// expects). Scaled values stay below 2^63 (see ToDecimal), so fistp never finds one out of
// its range, which would be an invalid operation.
[[gnu::always_inline]] inline std::uint64_t RoundToInteger(long double x) {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
  // Reading the integer out of x + 2^63's significand, as below, took an 80-bit store and a
  // load from it: slower by about a tenth of a whole calculation.
  std::int64_t integer = 0;
  asm("fistpll %0" : "=m"(integer) : "t"(x) : "st");
  return static_cast<std::uint64_t>(integer);
#else
  // The sum x + 2^63 has a unit in the last place of exactly 1, so the addition does the
  // rounding, and the low 63 bits of the sum's significand are the integer.
  const long double biased = x + 0x1p63L;
  std::uint64_t significand = 0;
  std::memcpy(&significand, &biased, sizeof significand);
  return significand & ~(std::uint64_t{1} << 63);
#endif
}

// magnitude x 10^(18 - exponent), by the same three steps as the text conversion, rounded
// to an integer.
[[gnu::always_inline]] inline std::uint64_t EighteenDigits(long double magnitude, int exponent) {
  return RoundToInteger(ScaleByPowerOfTen(magnitude, 18 - exponent));
}

// The fields of the x87 format: sign, 15-bit biased exponent, and a 64-bit significand
// with an explicit integer bit (clear in subnormals).
struct ExtendedFields {
  std::uint64_t significand;
  int biasedExponent;
  bool negative;

  static ExtendedFields Of(long double value) {
    std::uint64_t significand = 0;
    std::uint16_t signAndExponent = 0;
    std::memcpy(&significand, &value, sizeof significand);
    std::memcpy(&signAndExponent, reinterpret_cast<const char *>(&value) + sizeof significand,
                sizeof signAndExponent);
    return {significand, signAndExponent & 0x7FFF, (signAndExponent & 0x8000) != 0};
  }

  // The fields of a double's value in the x87 format, taken from the double's bits: every
  // double converts exactly, subnormal ones to normal extended values.
  static ExtendedFields Of(double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const bool negative = (bits >> 63) != 0;
    const auto exponent = static_cast<int>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
    if (exponent == 0x7FF) {
      return {kIntegerBit | (fraction << 11), 0x7FFF, negative};
    }
    if (exponent != 0) {
      return {kIntegerBit | (fraction << 11), exponent - 1023 + 16383, negative};
    }
    if (fraction == 0) {
      return {0, 0, negative};
    }
    const int shift = std::countl_zero(fraction);
    return {fraction << shift, (63 - shift) - 1074 + 16383, negative};
  }

  bool IsInfinityOrNaN() const { return biasedExponent == 0x7FFF; }
  bool IsNaN() const { return IsInfinityOrNaN() && (significand << 1) != 0; }
  bool IsZero() const { return biasedExponent == 0 && significand == 0; }

  // e2 such that a finite nonzero magnitude lies in [2^e2, 2^(e2 + 1)).
  int BinaryExponent() const {
    if (biasedExponent != 0) {
      return biasedExponent - 16383;
    }
    return (63 - std::countl_zero(significand)) - 16445;
  }
};

// Drops the trailing zeros of a nonzero number of at most 15 digits, returning how many
// there were.
int StripTrailingZeros(std::uint64_t &number) {
  int zeros = 0;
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

// Inlined into each caller, as are EighteenDigits and RoundToInteger, so that the magnitude
// stays in an x87 register: passed as an argument it would go through memory.
[[gnu::always_inline]] inline Decimal ToDecimal(long double magnitude, int e2) {
  // magnitude lies in [2^e2, 2^(e2 + 1)); 19728 / 65536 is log10(2) a little short. The
  // estimate is at most one too low, so the scaled value stays below 2.4 x 10^18 < 2^63.
  int exponent = ((e2 * 19728) >> 16) + 1; // >> rounds toward minus infinity

  std::uint64_t scaled = EighteenDigits(magnitude, exponent);
  if (scaled < kTenTo17) {
    // For some tiny magnitudes the estimate is one too high and the first of the 18
    // digits would be a zero; take the 18 digits one place further instead.
    --exponent;
    scaled = EighteenDigits(magnitude, exponent);
  }
  if (scaled >= kTenTo18) {
    scaled = RoundToInteger(static_cast<long double>(scaled) / 10.0L);
    ++exponent;
  }

  // 15 digits, rounded half up on the 16th; a carry out of the first digit gives "1".
  std::uint64_t leading = scaled / 1000;
  if ((scaled / 100) % 10 >= 5) {
    ++leading;
    if (leading == kTenTo15) {
      leading = kTenTo14;
      ++exponent;
    }
  }

  Decimal decimal{};
  decimal.exponent = exponent;
  decimal.count = kSignificantDigits - StripTrailingZeros(leading);
  for (int i = decimal.count - 1; i >= 0; --i) {
    decimal.digits[static_cast<std::size_t>(i)] = static_cast<char>('0' + leading % 10);
    leading /= 10;
  }
  return decimal;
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

// Number is long double or double; the digits are those of the value in extended either
// way.
template <class Number> std::string FormatText(Number value, char decimalSeparator) {
  const ExtendedFields fields = ExtendedFields::Of(value);
  if (fields.IsInfinityOrNaN()) {
    if (fields.IsNaN()) {
      return "NAN";
    }
    return fields.negative ? "-INF" : "INF";
  }
  if (fields.IsZero()) {
    return "0"; // negative zero too
  }

  const Decimal decimal =
      ToDecimal(std::fabs(static_cast<long double>(value)), fields.BinaryExponent());
  const int e = decimal.exponent;
  TextBuilder text;
  if (fields.negative) {
    text.Add('-');
  }
  if (e >= -3 && e <= 15) {
    if (e <= 0) {
      text.Add('0');
      text.Add(decimalSeparator);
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
    if (e - 1 < 0) {
      text.Add('-');
    }
    text.AddInteger(std::abs(e - 1));
  }
  return text.Text();
}

} // namespace

std::string FormatNumberText(long double value, char decimalSeparator) {
  return FormatText(value, decimalSeparator);
}

std::string FormatNumberText(double value, char decimalSeparator) {
  return FormatText(value, decimalSeparator);
}

} // namespace calc::steps
