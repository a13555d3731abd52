// Narrowing to single precision: overflow is an error from the first value that rounds
// beyond the largest single, underflow is silent.

#include "calc/charge_time.h"
#include "extended_values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using extended_values::Exact;
using extended_values::Value;

const calc::ExtendedFields kLargestSingle = Exact("0x1.fffffep127");     // 2^128 - 2^104
const calc::ExtendedFields kHalfwayToInfinity = Exact("0x1.ffffffp127"); // 2^128 - 2^103

calc::ExtendedFields Negated(calc::ExtendedFields fields) {
  fields.negative = !fields.negative;
  return fields;
}

TEST(NarrowToSingle, RoundsToNearestSingle) {
  EXPECT_EQ(calc::NarrowToSingle(Value(250.0)), 250.0F);
  EXPECT_EQ(calc::NarrowToSingle(Value("0xc.ccccccccccccccdp-7")), 0.1F);  // 0.1
  EXPECT_EQ(calc::NarrowToSingle(Value("0x1.000001p0")), 1.0F);            // tie to even
  EXPECT_EQ(calc::NarrowToSingle(Value("0x1.000003p0")), 1.0F + 0x1p-22F); // tie to even, up
  EXPECT_EQ(calc::NarrowToSingle(Value(16777217.0)), 16777216.0F);
  // A single's halfway point off by the last of the 64 bits rounds away from it, which a
  // double (53 bits) could not hold.
  EXPECT_EQ(calc::NarrowToSingle(Value("0x1.000001000000001p0")), 1.0F + 0x1p-23F);
}

TEST(NarrowToSingle, OverflowStartsHalfwayBeyondTheLargestSingle) {
  // One unit of the extended format below (2^64 at this exponent).
  const calc::ExtendedFields justBelowHalfway = Exact("0xffffff7fffffffffp64");
  EXPECT_EQ(calc::NarrowToSingle(calc::ExtendedValueOf(kLargestSingle)),
            std::numeric_limits<float>::max());
  EXPECT_EQ(calc::NarrowToSingle(calc::ExtendedValueOf(justBelowHalfway)),
            std::numeric_limits<float>::max());
  EXPECT_EQ(calc::NarrowToSingle(calc::ExtendedValueOf(Negated(justBelowHalfway))),
            -std::numeric_limits<float>::max());

  for (const calc::ExtendedFields &tooLarge :
       {kHalfwayToInfinity, Negated(kHalfwayToInfinity), Exact("0xb.c143fa4e250eb31p+126"),
        Exact("-0xb.c143fa4e250eb31p+126"), Exact("0xf.9b2ff649b8695d7p+1657"),
        Exact("0xf.fffffffffffffffp+16380")}) { // 1e39, -1e39, 1e500, the largest extended
    SCOPED_TRACE(testing::PrintToString(tooLarge));
    try {
      calc::NarrowToSingle(calc::ExtendedValueOf(tooLarge));
      ADD_FAILURE() << "no error";
    } catch (const calc::EOverflow &error) {
      EXPECT_STREQ(error.what(), "Floating point overflow");
    }
  }
}

TEST(NarrowToSingle, UnderflowIsSilent) {
  const float zero = calc::NarrowToSingle(Value("0xe.f73d256a5c0f77dp-170")); // 1e-50
  EXPECT_EQ(zero, 0.0F);
  EXPECT_FALSE(std::signbit(zero));
  EXPECT_TRUE(std::signbit(calc::NarrowToSingle(Value("-0xe.f73d256a5c0f77dp-170"))));

  const float subnormal = calc::NarrowToSingle(Value("0x8.b61313bbabce2c6p-136")); // 1e-40
  EXPECT_GT(subnormal, 0.0F);
  EXPECT_LT(subnormal, std::numeric_limits<float>::min());
  EXPECT_EQ(calc::NarrowToSingle(Value("0x1p-149")), std::numeric_limits<float>::denorm_min());
}

} // namespace
