// The constants every digit depends on, as the x87 path holds them: the power-of-ten
// factors the compiler converts from their integer pairs, and the constants of the formula,
// checked against independent conversions.

#include "calc/arithmetic_constants.h"
#include "calc/calculation_steps.h"
#include "calc/x87_arithmetic.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// glibc's strtold rounds correctly, so it is the reference for "nearest extended".
long double NearestPowerOfTen(int exponent) {
  return std::strtold(("1e" + std::to_string(exponent)).c_str(), nullptr);
}

template <std::size_t N> void ExpectPowersOfTen(const std::array<long double, N> &table, int step) {
  for (std::size_t i = 0; i < N; ++i) {
    const int exponent = static_cast<int>(i) * step;
    EXPECT_EQ(table[i], NearestPowerOfTen(exponent)) << "10^" << exponent;
  }
}

TEST(PowersOfTen, EveryFactorIsTheNearestExtended) {
  ExpectPowersOfTen(calc::kSmallPowersOfTen, 1);
  ExpectPowersOfTen(calc::kMediumPowersOfTen, 32);
  ExpectPowersOfTen(calc::kLargePowersOfTen, 512);
}

long double ScaleByPowerOfTen(long double value, int exponent) {
  return calc::steps::ScaleByPowerOfTen<calc::X87Arithmetic>(value, exponent);
}

TEST(PowersOfTen, ScalingUsesTheFactorsInOrder) {
  // 4929 = 1 + 32 x 10 + 512 x 9 (mod 16 of 154 is 10).
  EXPECT_EQ(ScaleByPowerOfTen(999.0L, 4929), 999.0L * 1e1L * 1e320L * 1e4608L);
  EXPECT_EQ(ScaleByPowerOfTen(999.0L, -4929), 999.0L / 1e1L / 1e320L / 1e4608L);
  EXPECT_EQ(ScaleByPowerOfTen(3.0L, 512), 3.0L * 1e512L);
  EXPECT_EQ(ScaleByPowerOfTen(3.0L, 64), 3.0L * 1e64L);
  EXPECT_EQ(ScaleByPowerOfTen(3.0L, 0), 3.0L);
}

struct ExtendedBits {
  std::uint64_t significand;
  std::uint16_t signAndExponent;
};

ExtendedBits BitsOf(long double value) {
  ExtendedBits bits{};
  std::memcpy(&bits.significand, &value, sizeof bits.significand);
  std::memcpy(&bits.signAndExponent, reinterpret_cast<const char *>(&value) + 8,
              sizeof bits.signAndExponent);
  return bits;
}

TEST(FormulaConstants, HaveTheirExactBinaryValues) {
  std::uint64_t factorBits = 0;
  std::memcpy(&factorBits, &calc::kChargeFactor, sizeof factorBits);
  EXPECT_EQ(factorBits, 0x3FF6666666666666U);
  EXPECT_EQ(calc::kChargeFactor, 1.4);

  const ExtendedBits hundredth = BitsOf(calc::X87Arithmetic::OneHundredth());
  EXPECT_EQ(hundredth.significand, calc::kOneHundredth.significand);
  EXPECT_EQ(hundredth.signAndExponent, calc::kOneHundredth.biasedExponent);
  EXPECT_FALSE(calc::kOneHundredth.negative);
  EXPECT_EQ(calc::X87Arithmetic::OneHundredth(), std::strtold("0.01", nullptr));

  EXPECT_EQ(calc::kOneHundred, 100.0F);
  EXPECT_EQ(calc::kSixty, 60.0F);
}

} // namespace
