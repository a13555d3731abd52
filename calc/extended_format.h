#pragma once

// The x87 80-bit extended format as plain integers: a sign, a 15-bit biased exponent and a
// 64-bit significand with an explicit integer bit. Both arithmetic paths read values in
// these terms; the emulation also keeps its values' identity in them.

#include <bit>
#include <cstdint>

namespace calc {

inline constexpr int kExtendedExponentBias = 16383;
inline constexpr int kExtendedMaxBiasedExponent = 0x7FFF;
inline constexpr std::uint64_t kExtendedIntegerBit = std::uint64_t{1} << 63;
inline constexpr std::uint64_t kExtendedQuietBit = std::uint64_t{1} << 62;

struct ExtendedFields {
  std::uint64_t significand;
  int biasedExponent;
  bool negative;

  friend bool operator==(const ExtendedFields &, const ExtendedFields &) = default;

  bool IsInfinityOrNaN() const { return biasedExponent == kExtendedMaxBiasedExponent; }
  bool IsNaN() const { return IsInfinityOrNaN() && (significand << 1) != 0; }
  bool IsZero() const { return biasedExponent == 0 && significand == 0; }

  // The encodings the x87 refuses as operands (an invalid operation): a clear integer bit
  // with a nonzero exponent (unnormals, pseudo-infinities, pseudo-NaNs).
  bool IsUnsupported() const {
    return biasedExponent != 0 && (significand & kExtendedIntegerBit) == 0;
  }
  bool IsSignalingNaN() const { return IsNaN() && (significand & kExtendedQuietBit) == 0; }

  // e2 such that a finite nonzero magnitude lies in [2^e2, 2^(e2 + 1)).
  int BinaryExponent() const {
    if (biasedExponent != 0) {
      return biasedExponent - kExtendedExponentBias;
    }
    return (63 - std::countl_zero(significand)) - 16445;
  }
};

} // namespace calc
