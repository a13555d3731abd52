#pragma once

// The functions of calc/charge_time.h whose arguments or results are long double, in a
// build that computes with the emulation: each converts at the boundary and calls the
// emulation through calc::bridge. They are defined here, inline, so that the arithmetic
// library itself never handles a long double: on x86-64, where long double is the x87
// format, handling one takes x87 instructions, which such a build's library must not hold.
// Only the caller's code, which chose to hold a long double, does.
//
// Included by calc/charge_time.h; not for other use.

#include "calc/charge_time.h"
#include "calc/extended_format.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace calc::bridge {

// A long double's value in the extended format and back. On x86-64 long double is that
// format and the conversions copy its bits. Elsewhere they convert through MPFR; a value
// beyond the extended range (long double may be wider) becomes an infinity.
#if defined(__x86_64__)
inline ExtendedFields FieldsOf(long double value) noexcept {
  std::uint64_t significand = 0;
  std::uint16_t signAndExponent = 0;
  std::memcpy(&significand, &value, sizeof significand);
  std::memcpy(&signAndExponent, reinterpret_cast<const char *>(&value) + sizeof significand,
              sizeof signAndExponent);
  return {significand, signAndExponent & 0x7FFF, (signAndExponent & 0x8000) != 0};
}

inline long double LongDoubleOf(const ExtendedFields &fields) noexcept {
  const auto signAndExponent =
      static_cast<std::uint16_t>((fields.negative ? 0x8000 : 0) | fields.biasedExponent);
  long double value = 0.0L;
  std::memcpy(&value, &fields.significand, sizeof fields.significand);
  std::memcpy(reinterpret_cast<char *>(&value) + sizeof fields.significand, &signAndExponent,
              sizeof signAndExponent);
  return value;
}
#else
ExtendedFields FieldsOf(long double value);
long double LongDoubleOf(const ExtendedFields &fields);
#endif

ExtendedFields ParseNumberText(std::string_view text, char decimalSeparator);
float NarrowToSingle(const ExtendedFields &value);
ExtendedFields ChargeHours(float capacity, float current);
std::string FormatNumberText(const ExtendedFields &value, char decimalSeparator);

} // namespace calc::bridge

namespace calc {

inline long double ParseNumberText(std::string_view text, char decimalSeparator) {
  return bridge::LongDoubleOf(bridge::ParseNumberText(text, decimalSeparator));
}

inline float NarrowToSingle(long double value) {
  const ExtendedFields fields = bridge::FieldsOf(value);
  if (fields.IsInfinityOrNaN() && std::isfinite(value)) {
    throw EOverflow(); // beyond the extended range, so beyond the single range too
  }
  return bridge::NarrowToSingle(fields);
}

inline long double ChargeHours(float capacity, float current) {
  return bridge::LongDoubleOf(bridge::ChargeHours(capacity, current));
}

inline std::string FormatNumberText(long double value, char decimalSeparator) {
  return bridge::FormatNumberText(bridge::FieldsOf(value), decimalSeparator);
}

} // namespace calc
