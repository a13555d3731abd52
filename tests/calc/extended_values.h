#pragma once

// Extended values for the tests' tables, written so that they mean the same on every
// processor: as an exact double, as hexadecimal text with at most 64 significant bits, or
// as an integer times a power of two. They become the fields of the extended format with
// integer arithmetic and reach the arithmetic as calc::ExtendedValue (a long double on the
// x87 path, the fields elsewhere), so that no test value passes through a long double that
// would round it (armhf's is a double, ppc64el's a pair of doubles).

#include "calc/charge_time.h"
#include "calc/extended_format.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <stdexcept>
#include <string>

namespace calc {

// How gtest shows fields: sign, biased exponent and significand in hexadecimal.
inline void PrintTo(const ExtendedFields &fields, std::ostream *out) {
  char text[48];
  std::snprintf(text, sizeof text, "%c%04x:%016llx", fields.negative ? '-' : '+',
                static_cast<unsigned>(fields.biasedExponent),
                static_cast<unsigned long long>(fields.significand));
  *out << text;
}

} // namespace calc

namespace extended_values {

// significand x 2^exponent, which must be exact in extended (subnormals included).
inline calc::ExtendedFields Exact(std::uint64_t significand, int exponent, bool negative = false) {
  if (significand == 0) {
    return {0, 0, negative};
  }
  const int shift = std::countl_zero(significand);
  significand <<= shift;
  int biased = exponent - shift + 63 + calc::kExtendedExponentBias;
  if (biased <= 0) { // a subnormal: the significand scaled by 2^-16445
    const int right = 1 - biased;
    if (right > 63 || (significand & ((std::uint64_t{1} << right) - 1)) != 0) {
      throw std::invalid_argument("not exact in extended");
    }
    significand >>= right;
    biased = 0;
  }
  if (biased >= calc::kExtendedMaxBiasedExponent) {
    throw std::invalid_argument("beyond the extended range");
  }
  return {significand, biased, negative};
}

// An exact double's value.
inline calc::ExtendedFields Exact(double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  const bool negative = (bits >> 63) != 0;
  const auto exponent = static_cast<int>((bits >> 52) & 0x7FF);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  if (exponent == 0x7FF) {
    return {calc::kExtendedIntegerBit | (fraction != 0 ? calc::kExtendedQuietBit : 0),
            calc::kExtendedMaxBiasedExponent, negative};
  }
  if (exponent == 0) {
    return Exact(fraction, -1074, negative);
  }
  return Exact(fraction | (std::uint64_t{1} << 52), exponent - 1075, negative);
}

// "[-]0x<hex digits>[.<hex digits>]p<exponent>", at most 16 significant hexadecimal digits.
inline calc::ExtendedFields Exact(const char *text) {
  const std::string s(text);
  std::size_t at = 0;
  const bool negative = s[at] == '-';
  at += negative ? 1 : 0;
  if (s.compare(at, 2, "0x") != 0) {
    throw std::invalid_argument("not hexadecimal: " + s);
  }
  at += 2;
  std::uint64_t significand = 0;
  int digits = 0;
  int fractionDigits = 0;
  bool fraction = false;
  for (; at < s.size() && s[at] != 'p'; ++at) {
    if (s[at] == '.') {
      fraction = true;
      continue;
    }
    const int digit = std::stoi(std::string(1, s[at]), nullptr, 16);
    if (significand != 0 || digit != 0) {
      if (++digits > 16) {
        throw std::invalid_argument("more than 64 bits: " + s);
      }
    }
    significand = significand * 16 + static_cast<std::uint64_t>(digit);
    fractionDigits += fraction ? 1 : 0;
  }
  const int exponent = at < s.size() ? std::stoi(s.substr(at + 1)) : 0;
  return Exact(significand, exponent - 4 * fractionDigits, negative);
}

// A finite extended value stored into a double, rounded to nearest even, as the x87 stores
// one; for values whose double is zero or normal.
inline double NearestDouble(const calc::ExtendedFields &fields) {
  if (fields.IsZero()) {
    return fields.negative ? -0.0 : 0.0;
  }
  if (fields.IsInfinityOrNaN()) {
    throw std::invalid_argument("not finite");
  }
  int e2 = fields.BinaryExponent();
  const std::uint64_t significand = fields.significand << std::countl_zero(fields.significand);
  std::uint64_t kept = significand >> 11; // 53 bits
  const std::uint64_t rest = significand & 0x7FF;
  if (rest > 0x400 || (rest == 0x400 && (kept & 1) != 0)) {
    ++kept;
  }
  if (kept == std::uint64_t{1} << 53) {
    kept >>= 1;
    ++e2;
  }
  if (e2 < -1022 || e2 > 1023) {
    throw std::invalid_argument("beyond the double's normal range");
  }
  const double magnitude = std::ldexp(static_cast<double>(kept), e2 - 52);
  return fields.negative ? -magnitude : magnitude;
}

// The same as the value the interface takes.
template <class... Description> calc::ExtendedValue Value(Description... description) {
  return calc::ExtendedValueOf(Exact(description...));
}

} // namespace extended_values
