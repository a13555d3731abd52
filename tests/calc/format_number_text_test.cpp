// Writing numbers: 15 significant digits, rounded half up on the 16th of 18 scaled digits,
// positional for decimal exponents -4 to 14, exponent form otherwise.

#include "calc/charge_time.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

namespace {

struct Formatted {
  long double value;
  const char *text; // with "." as the separator
};

const Formatted kFormatted[] = {
    // Whole numbers below 10^15 are plain integers.
    {6.0L, "6"},
    {-9.0L, "-9"},
    {60.0L, "60"},
    {979999999.0L, "979999999"},
    {100000000000000.0L, "100000000000000"},
    {999999999999999.0L, "999999999999999"},
    // From 10^15 up, exponent form.
    {1e15L, "1E15"},
    {1399999981787545.5L, "1.39999998178755E15"},
    {-1399999981787545.0L, "-1.39999998178755E15"},
    {1.4000000564334289e35L, "1.40000005643343E35"},
    {123456789012345678.0L, "1.23456789012346E17"},
    {1e100L, "1E100"},
    // Fractions: positional down to 0.000 and three zeros, then exponent form.
    {0.5L, "0.5"},
    {-0.5L, "-0.5"},
    {1.5L, "1.5"},
    {123.456L, "123.456"},
    {0.1L, "0.1"},
    {0.001L, "0.001"},
    {0.000123L, "0.000123"},
    {0.0000123L, "1.23E-5"},
    {-1.5e-10L, "-1.5E-10"},
    {1.0L / 3.0L, "0.333333333333333"},
    {2.0L / 3.0L, "0.666666666666667"},
    {0.1234567890123456L, "0.123456789012346"},
    {123456789.123456789L, "123456789.123457"},
    // The 16th digit decides, half up: a carry out of the first digit gives "1".
    {999999999999999.5L, "1E15"},
    {9999999999999995.0L, "1E16"},
    {0.9999999999999995L, "1"},
    {-99999.99999999999L, "-100000"},
    // Rounded on the 18 scaled digits, so ...4999 rounds up where the nearest 15 digits
    // would not.
    {1000000000000004999.0L, "1.00000000000001E18"},
    {1000000000000004900.0L, "1E18"},
    // The ends of the extended range.
    {0xf.fffffffffffffffp+16380L, "1.18973149535723E4932"}, // the largest extended
    {std::numeric_limits<long double>::min(), "3.36210314311209E-4932"},
};

std::string WithSeparator(std::string text, char separator) {
  std::replace(text.begin(), text.end(), '.', separator);
  return text;
}

TEST(FormatNumberText, FifteenSignificantDigits) {
  for (const char separator : {'.', ','}) {
    for (const Formatted &row : kFormatted) {
      SCOPED_TRACE(row.text);
      EXPECT_EQ(calc::FormatNumberText(row.value, separator), WithSeparator(row.text, separator));
    }
  }
}

TEST(FormatNumberText, SpecialValues) {
  constexpr long double kInfinity = std::numeric_limits<long double>::infinity();
  constexpr long double kNaN = std::numeric_limits<long double>::quiet_NaN();
  EXPECT_EQ(calc::FormatNumberText(0.0L, '.'), "0");
  EXPECT_EQ(calc::FormatNumberText(-0.0L, '.'), "0");
  EXPECT_EQ(calc::FormatNumberText(kInfinity, '.'), "INF");
  EXPECT_EQ(calc::FormatNumberText(-kInfinity, '.'), "-INF");
  EXPECT_EQ(calc::FormatNumberText(kNaN, '.'), "NAN");
  EXPECT_EQ(calc::FormatNumberText(-kNaN, '.'), "NAN");
}

// Whole numbers below 10^15 are scaled exactly, so the text is the plain integer.
TEST(FormatNumberText, WholeNumbersBelowTenTo15AreWrittenInFull) {
  std::mt19937_64 random(20240611);
  for (int i = 0; i < 20000; ++i) {
    const int digits = 1 + static_cast<int>(random() % 15);
    const auto limit = static_cast<std::uint64_t>(std::pow(10.0, digits));
    const auto magnitude = static_cast<std::int64_t>(random() % limit);
    const std::int64_t value = (random() % 2 == 0) ? magnitude : -magnitude;
    ASSERT_EQ(calc::FormatNumberText(static_cast<long double>(value), ','), std::to_string(value));
  }
}

// For some tiny binades the first estimate of the decimal exponent is one too high, so
// the low end of the binade scales to fewer than 18 digits: the text must still start with
// a significant digit.
TEST(FormatNumberText, TinyValuesKeepAllDigits) {
  for (int e2 = -16445; e2 < -100; ++e2) {
    const std::string text = calc::FormatNumberText(std::ldexp(1.0L, e2), '.');
    ASSERT_TRUE(text[0] >= '1' && text[0] <= '9') << "2^" << e2 << ": " << text;
    ASSERT_NE(text.find('E'), std::string::npos) << "2^" << e2 << ": " << text;
  }
  EXPECT_EQ(calc::FormatNumberText(0x1p-681L, '.'), "9.96719495109757E-206");
}

} // namespace
