// The emulation's power-of-ten factors, checked against MPFR's correctly rounded decimal
// conversion to a 64-bit significand: the nearest extended value of each power.

#include "calc/power_of_ten_factors.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <mpfr.h>
#include <string>

namespace {

template <std::size_t N>
void ExpectNearestExtended(const std::array<calc::PowerOfTenFactor, N> &table, int step) {
  mpfr_t expected;
  mpfr_t factor;
  mpfr_init2(expected, 64);
  mpfr_init2(factor, 64);
  for (std::size_t i = 0; i < N; ++i) {
    const int exponent = static_cast<int>(i) * step;
    mpfr_set_str(expected, ("1e" + std::to_string(exponent)).c_str(), 10, MPFR_RNDN);
    mpfr_set_uj_2exp(factor, table[i].significand, table[i].exponent, MPFR_RNDN);
    EXPECT_TRUE(mpfr_equal_p(factor, expected) != 0) << "10^" << exponent;
    // The significand is normalised: its top bit is set, as in the x87 format.
    EXPECT_EQ(table[i].significand >> 63, 1U) << "10^" << exponent;
  }
  mpfr_clear(factor);
  mpfr_clear(expected);
}

TEST(PowerOfTenFactors, EveryFactorIsTheNearestExtended) {
  ExpectNearestExtended(calc::kSmallPowerOfTenFactors, 1);
  ExpectNearestExtended(calc::kMediumPowerOfTenFactors, 32);
  ExpectNearestExtended(calc::kLargePowerOfTenFactors, 512);
}

} // namespace
