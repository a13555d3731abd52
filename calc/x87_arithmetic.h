#pragma once

// The x87 path's arithmetic for the steps of calc/calculation_steps.h: long double is the
// x87's 80-bit extended format (x86-64 and 32-bit x86), each operation one x87 instruction,
// its faults read from the x87's status flags (calc/fault_check.h).

#include "calc/arithmetic_constants.h"
#include "calc/extended_format.h"
#include "calc/fault_check.h"
#include "calc/powers_of_ten.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace calc {

static_assert(std::numeric_limits<long double>::digits == 64 &&
                  std::numeric_limits<long double>::max_exponent == 16384,
              "the x87 path needs long double to be the x87's extended format");
static_assert(std::endian::native == std::endian::little,
              "an x87 long double holds its significand in its first 8 bytes");

struct X87Arithmetic {
  using Value = long double;

  static Value FromSingle(float value) { return value; }
  static Value FromDouble(double value) { return value; }
  static Value FromInteger(std::uint64_t value) { return static_cast<long double>(value); }
  static Value FromInteger(std::int32_t value) { return value; }

  // 0.01 rounded to nearest extended, kOneHundredth's fields as a literal.
  static Value OneHundredth() { return 0xA3D70A3D70A3D70Ap-70L; }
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
};

} // namespace calc
