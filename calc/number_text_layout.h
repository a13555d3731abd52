#pragma once

// The integer and text half of writing a number: from the 18 leading decimal digits of a
// magnitude to the general format with 15 significant digits. The arithmetic half (scaling
// the magnitude and rounding it to an integer) is each path's own and comes in as
// functions, so both paths share every rule about digits and layout.

#include "calc/extended_format.h"

#include <array>
#include <cstdint>
#include <string>

namespace calc {

inline constexpr int kSignificantDigits = 15;
inline constexpr std::uint64_t kTenTo17 = 100'000'000'000'000'000;
inline constexpr std::uint64_t kTenTo18 = 1'000'000'000'000'000'000;

// The magnitude as 0.d1...dk x 10^exponent, k <= 15, no trailing zeros.
struct Decimal {
  std::array<char, kSignificantDigits> digits;
  int count;
  int exponent;
};

// The first estimate of the decimal exponent of a magnitude in [2^e2, 2^(e2 + 1)):
// 19728 / 65536 is log10(2) a little short, so the estimate is at most one too low.
constexpr int EstimatedDecimalExponent(int e2) {
  return ((e2 * 19728) >> 16) + 1; // >> rounds toward minus infinity
}

// 15 digits from 18, rounded half up on the 16th; a carry out of the first digit gives "1".
Decimal DecimalFromEighteenDigits(std::uint64_t scaled, int exponent);

// eighteenDigits(exponent): the magnitude x 10^(18 - exponent), rounded to an integer.
// roundedTenth(scaled): scaled / 10 rounded in the path's arithmetic, then to an integer.
template <class EighteenDigits, class RoundedTenth>
inline Decimal ToDecimal(int e2, EighteenDigits eighteenDigits, RoundedTenth roundedTenth) {
  // The estimate keeps the scaled value below 2.4 x 10^18 < 2^63.
  int exponent = EstimatedDecimalExponent(e2);
  std::uint64_t scaled = eighteenDigits(exponent);
  if (scaled < kTenTo17) {
    // For some tiny magnitudes the estimate is one too high and the first of the 18
    // digits would be a zero; take the 18 digits one place further instead.
    --exponent;
    scaled = eighteenDigits(exponent);
  }
  if (scaled >= kTenTo18) {
    scaled = roundedTenth(scaled);
    ++exponent;
  }
  return DecimalFromEighteenDigits(scaled, exponent);
}

// "INF", "-INF", "NAN" and "0" for the values that have no digits; empty for the others.
std::string TextWithoutDigits(const ExtendedFields &fields);

// The positional text for decimal exponents from -3 to 15, otherwise the exponent form.
std::string LayOutNumberText(const Decimal &decimal, bool negative, char decimalSeparator);

} // namespace calc
