// Narrowing to single precision: overflow is an error from the first value that rounds
// beyond the largest single, underflow is silent.

#include "calc/charge_time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr long double kLargestSingle = 0x1.fffffep127L;     // 2^128 - 2^104
constexpr long double kHalfwayToInfinity = 0x1.ffffffp127L; // 2^128 - 2^103

TEST(NarrowToSingle, RoundsToNearestSingle) {
  EXPECT_EQ(calc::NarrowToSingle(250.0L), 250.0F);
  EXPECT_EQ(calc::NarrowToSingle(0.1L), 0.1F);
  EXPECT_EQ(calc::NarrowToSingle(1.0L + 0x1p-24L), 1.0F);              // tie to even
  EXPECT_EQ(calc::NarrowToSingle(1.0L + 0x1.8p-23L), 1.0F + 0x1p-22F); // tie to even, up
  EXPECT_EQ(calc::NarrowToSingle(16777217.0L), 16777216.0F);
}

TEST(NarrowToSingle, OverflowStartsHalfwayBeyondTheLargestSingle) {
  // One unit of the extended format below (2^64 at this exponent), whatever long double is.
  const long double justBelowHalfway = kHalfwayToInfinity - 0x1p64L;
  EXPECT_EQ(calc::NarrowToSingle(kLargestSingle), std::numeric_limits<float>::max());
  EXPECT_EQ(calc::NarrowToSingle(justBelowHalfway), std::numeric_limits<float>::max());
  EXPECT_EQ(calc::NarrowToSingle(-justBelowHalfway), -std::numeric_limits<float>::max());

  for (const long double tooLarge : {kHalfwayToInfinity, -kHalfwayToInfinity, 1e39L, -1e39L, 1e500L,
                                     std::numeric_limits<long double>::max()}) {
    SCOPED_TRACE(static_cast<double>(tooLarge));
    try {
      calc::NarrowToSingle(tooLarge);
      ADD_FAILURE() << "no error";
    } catch (const calc::EOverflow &error) {
      EXPECT_STREQ(error.what(), "Floating point overflow");
    }
  }
}

TEST(NarrowToSingle, UnderflowIsSilent) {
  const float zero = calc::NarrowToSingle(1e-50L);
  EXPECT_EQ(zero, 0.0F);
  EXPECT_FALSE(std::signbit(zero));
  EXPECT_TRUE(std::signbit(calc::NarrowToSingle(-1e-50L)));

  const float subnormal = calc::NarrowToSingle(1e-40L);
  EXPECT_GT(subnormal, 0.0F);
  EXPECT_LT(subnormal, std::numeric_limits<float>::min());
  EXPECT_EQ(calc::NarrowToSingle(0x1p-149L), std::numeric_limits<float>::denorm_min());
}

} // namespace
