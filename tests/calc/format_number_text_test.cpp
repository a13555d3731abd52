// Writing numbers: 15 significant digits, rounded half up on the 16th of 18 scaled digits,
// positional for decimal exponents -4 to 14, exponent form otherwise.

#include "calc/charge_time.h"
#include "extended_values.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

namespace {

using extended_values::Exact;
using extended_values::Value;

// Values that are not exact doubles are written as an integer times a power of two, or as
// the nearest extended value of the decimal beside them with its 64 significant bits.
struct Formatted {
  calc::ExtendedFields value;
  const char *text; // with "." as the separator
};

const Formatted kFormatted[] = {
    // Whole numbers below 10^15 are plain integers.
    {Exact(6.0), "6"},
    {Exact(-9.0), "-9"},
    {Exact(60.0), "60"},
    {Exact(979999999.0), "979999999"},
    {Exact(100000000000000.0), "100000000000000"},
    {Exact(999999999999999.0), "999999999999999"},
    // From 10^15 up, exponent form.
    {Exact(1e15), "1E15"},
    {Exact(1399999981787545.5), "1.39999998178755E15"},
    {Exact(-1399999981787545.0), "-1.39999998178755E15"},
    {Exact("0xd.7b443fdcbe6d0dfp+113"), "1.40000005643343E35"}, // 1.4000000564334289e35
    {Exact(123456789012345678, 0), "1.23456789012346E17"},
    {Exact("0x9.24d692ca61be758p+329"), "1E100"},
    // Fractions: positional down to 0.000 and three zeros, then exponent form.
    {Exact(0.5), "0.5"},
    {Exact(-0.5), "-0.5"},
    {Exact(1.5), "1.5"},
    {Exact("0xf.6e978d4fdf3b646p+3"), "123.456"},
    {Exact("0xc.ccccccccccccccdp-7"), "0.1"},
    {Exact("0x8.3126e978d4fdf3bp-13"), "0.001"},
    {Exact("0x8.0f98fa376922d95p-16"), "0.000123"},
    {Exact("0xc.e5c19058a837c21p-20"), "1.23E-5"},
    {Exact("-0xa.4ed3f1b0e72604fp-36"), "-1.5E-10"},
    {Exact("0xa.aaaaaaaaaaaaaabp-5"), "0.333333333333333"}, // 1/3
    {Exact("0xa.aaaaaaaaaaaaaabp-4"), "0.666666666666667"}, // 2/3
    {Exact("0xf.cd6e9ba37b2cb66p-7"), "0.123456789012346"}, // 0.1234567890123456
    {Exact("0xe.b79a2a3f35ba6e7p+23"), "123456789.123457"}, // 123456789.123456789
    // The 16th digit decides, half up: a carry out of the first digit gives "1".
    {Exact(999999999999999.5), "1E15"},
    {Exact(9999999999999995, 0), "1E16"},
    {Exact("0xf.fffffffffffdbf9p-4"), "1"},         // 0.9999999999999995
    {Exact("-0xc.34ffffffffffa81p+13"), "-100000"}, // -99999.99999999999
    // Rounded on the 18 scaled digits, so ...4999 rounds up where the nearest 15 digits
    // would not.
    {Exact(1000000000000004999, 0), "1.00000000000001E18"},
    {Exact(1000000000000004900, 0), "1E18"},
    // The ends of the extended range.
    {Exact("0xf.fffffffffffffffp+16380"), "1.18973149535723E4932"}, // the largest extended
    {Exact(1, -16382), "3.36210314311209E-4932"},                   // the smallest normal
};

std::string WithSeparator(std::string text, char separator) {
  std::replace(text.begin(), text.end(), '.', separator);
  return text;
}

TEST(FormatNumberText, FifteenSignificantDigits) {
  for (const char separator : {'.', ','}) {
    for (const Formatted &row : kFormatted) {
      SCOPED_TRACE(row.text);
      EXPECT_EQ(calc::FormatNumberText(calc::ExtendedValueOf(row.value), separator),
                WithSeparator(row.text, separator));
    }
  }
}

TEST(FormatNumberText, SpecialValues) {
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(calc::FormatNumberText(Value(0.0), '.'), "0");
  EXPECT_EQ(calc::FormatNumberText(Value(-0.0), '.'), "0");
  EXPECT_EQ(calc::FormatNumberText(Value(kInfinity), '.'), "INF");
  EXPECT_EQ(calc::FormatNumberText(Value(-kInfinity), '.'), "-INF");
  EXPECT_EQ(calc::FormatNumberText(Value(kNaN), '.'), "NAN");
  EXPECT_EQ(calc::FormatNumberText(Value(-kNaN), '.'), "NAN");
}

// Whole numbers below 10^15 are scaled exactly, so the text is the plain integer.
TEST(FormatNumberText, WholeNumbersBelowTenTo15AreWrittenInFull) {
  std::mt19937_64 random(20240611);
  for (int i = 0; i < 20000; ++i) {
    const int digits = 1 + static_cast<int>(random() % 15);
    const auto limit = static_cast<std::uint64_t>(std::pow(10.0, digits));
    const auto magnitude = static_cast<std::int64_t>(random() % limit);
    const std::int64_t value = (random() % 2 == 0) ? magnitude : -magnitude;
    ASSERT_EQ(
        calc::FormatNumberText(Value(static_cast<std::uint64_t>(magnitude), 0, value < 0), ','),
        std::to_string(value));
  }
}

// For some tiny binades the first estimate of the decimal exponent is one too high, so
// the low end of the binade scales to fewer than 18 digits: the text must still start with
// a significant digit.
TEST(FormatNumberText, TinyValuesKeepAllDigits) {
  for (int e2 = -16445; e2 < -100; ++e2) {
    const std::string text = calc::FormatNumberText(Value(std::uint64_t{1}, e2), '.');
    ASSERT_TRUE(text[0] >= '1' && text[0] <= '9') << "2^" << e2 << ": " << text;
    ASSERT_NE(text.find('E'), std::string::npos) << "2^" << e2 << ": " << text;
  }
  EXPECT_EQ(calc::FormatNumberText(Value(std::uint64_t{1}, -681), '.'), "9.96719495109757E-206");
}

} // namespace
