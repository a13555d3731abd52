#pragma once

// The x87 path's arithmetic for the steps of calc/calculation_steps.h: long double is the
// x87's 80-bit extended format (x86-64 and 32-bit x86), each operation one x87 instruction,
// its faults read from the x87's status flags (calc/fault_check.h).

#include "calc/arithmetic_constants.h"
#include "calc/extended_arithmetic.h"
#include "calc/extended_format.h"
#include "calc/fault_check.h"
#include "calc/power_of_ten_factors.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

namespace calc {

static_assert(std::numeric_limits<long double>::digits == 64 &&
                  std::numeric_limits<long double>::max_exponent == 16384,
              "the x87 path needs long double to be the x87's extended format");
static_assert(std::endian::native == std::endian::little,
              "an x87 long double holds its significand in its first 8 bytes");

// factor.significand x 2^factor.exponent, exactly: a 64-bit significand fits the extended
// format, every power of two on the way is exact, and every factor lies well inside the
// extended range, so no step rounds. The power comes by squaring, so that a large exponent
// costs the compiler a few steps instead of thousands.
constexpr long double ExtendedOf(const PowerOfTenFactor &factor) {
  long double power = 1.0L;
  long double square = factor.exponent < 0 ? 0.5L : 2.0L;
  for (unsigned bits = factor.exponent < 0 ? -static_cast<unsigned>(factor.exponent)
                                           : static_cast<unsigned>(factor.exponent);
       bits != 0; bits >>= 1) {
    if ((bits & 1U) != 0) {
      power *= square;
    }
    if (bits > 1) { // squaring past the last bit would overflow for the largest factors
      square *= square;
    }
  }
  return static_cast<long double>(factor.significand) * power;
}

template <std::size_t N>
constexpr std::array<long double, N> ExtendedTable(const std::array<PowerOfTenFactor, N> &factors) {
  std::array<long double, N> values{};
  for (std::size_t i = 0; i < N; ++i) {
    values[i] = ExtendedOf(factors[i]);
  }
  return values;
}

// The power-of-ten factors of the scaling and 0.01 as the x87 path multiplies by them.
inline constexpr auto kSmallPowersOfTen = ExtendedTable(kSmallPowerOfTenFactors);
inline constexpr auto kMediumPowersOfTen = ExtendedTable(kMediumPowerOfTenFactors);
inline constexpr auto kLargePowersOfTen = ExtendedTable(kLargePowerOfTenFactors);
inline constexpr long double kOneHundredthExtended = ExtendedOf(
    {kOneHundredth.significand, kOneHundredth.biasedExponent - kExtendedExponentBias - 63});

struct X87Arithmetic {
  using Value = long double;

  static Value FromSingle(float value) { return value; }
  static Value FromDouble(double value) { return value; }
  static Value FromInteger(std::uint64_t value) { return static_cast<long double>(value); }
  static Value FromInteger(std::int32_t value) { return value; }

  static Value OneHundredth() { return kOneHundredthExtended; }
  static Value SmallPowerOfTen(unsigned i) { return kSmallPowersOfTen[i]; }
  static Value MediumPowerOfTen(unsigned i) { return kMediumPowersOfTen[i]; }
  static Value LargePowerOfTen(unsigned i) { return kLargePowersOfTen[i]; }

  static bool IsInfinity(Value value) { return std::isinf(value); }
  static Value Magnitude(Value value) { return std::fabs(value); }

  static ExtendedFields Fields(Value value) {
    std::uint64_t significand = 0;
    std::uint16_t signAndExponent = 0;
    std::memcpy(&significand, &value, sizeof significand);
    std::memcpy(&signAndExponent, reinterpret_cast<const char *>(&value) + sizeof significand,
                sizeof signAndExponent);
    return {significand, signAndExponent & 0x7FFF, (signAndExponent & 0x8000) != 0};
  }
  static Value FromFields(const ExtendedFields &fields) {
    const auto signAndExponent =
        static_cast<std::uint16_t>((fields.negative ? 0x8000 : 0) | fields.biasedExponent);
    long double value = 0.0L;
    std::memcpy(&value, &fields.significand, sizeof fields.significand);
    std::memcpy(reinterpret_cast<char *>(&value) + sizeof fields.significand, &signAndExponent,
                sizeof signAndExponent);
    return value;
  }

  static float ToSingle(Value value) { return static_cast<float>(value); }
  static double ToDouble(Value value) { return static_cast<double>(value); }
  static std::int32_t ToInt32Truncated(Value value) { return static_cast<std::int32_t>(value); }
  // To nearest with ties to even, the rounding a call expects.
  static std::int64_t ToInt64Rounded(Value value) { return std::llrint(value); }

  template <class Number> static Number Settled(Number value) { return detail::Settled(value); }
  static void ThrowOnReportedFault() { detail::ThrowOnReportedFault(); }
  static void ClearReportedFaults() noexcept { detail::ClearIfReportedFault(); }

  // Values cross calc/charge_time.h as they are.
  static Value FromInterface(Value value) { return value; }
  static Value ToInterface(Value value) { return value; }
  static ExtendedFields InterfaceFields(Value value) { return Fields(value); }
  static Value InterfaceValue(const ExtendedFields &fields) { return FromFields(fields); }
};

static_assert(ChargeTimeArithmetic<X87Arithmetic>);

} // namespace calc
