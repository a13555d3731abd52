// Reading numbers: the grammar, the exponent-digit rule, the value the digits and the
// three-step scaling give, and the conversion message.

#include "calc/charge_time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

struct AcceptedText {
  const char *text;
  long double value;
};

// With "." as the separator. Values with at most 19 digits and a decimal exponent within
// +-27 come out correctly rounded, so a long double literal states them.
const AcceptedText kAccepted[] = {
    {"0", 0.0L},
    {"250", 250.0L},
    {"+250", 250.0L},
    {"-250", -250.0L},
    {"  1100  ", 1100.0L},
    {".", 0.0L},
    {"+.", 0.0L},
    {".5", 0.5L},
    {"5.", 5.0L},
    {"120.5", 120.5L},
    {"0.1", 0.1L},
    {"-0.0001", -0.0001L},
    {"00000000000000000000000007", 7.0L},
    {"1e", 1.0L},
    {"1e-", 1.0L},
    {"1e+", 1.0L},
    {"1E3", 1000.0L},
    {"1e+3", 1000.0L},
    {"2.5e-3", 0.0025L},
    {".5e1", 5.0L},
    {"0e4999", 0.0L},
    {"1e-4999", 0.0L},
    {"1e-27  ", 1e-27L},
    {"18446744073709551615", 18446744073709551615.0L}, // 2^64 - 1, still exact
    {"18446744073709551617", 0x1p64L},                 // 2^64 + 1, rounded to even
};

TEST(ParseNumberText, AcceptsTheGrammar) {
  for (const AcceptedText &row : kAccepted) {
    SCOPED_TRACE(row.text);
    const long double value = calc::ParseNumberText(row.text, '.');
    EXPECT_EQ(value, row.value);
    EXPECT_EQ(std::signbit(value), std::signbit(row.value));
  }
}

TEST(ParseNumberText, MinusSignGivesNegativeZero) {
  for (const char *text : {"-0", "-.", "-0.000", "-0e10", "-1e-4999"}) {
    SCOPED_TRACE(text);
    const long double value = calc::ParseNumberText(text, '.');
    EXPECT_EQ(value, 0.0L);
    EXPECT_TRUE(std::signbit(value));
  }
}

TEST(ParseNumberText, SeparatorIsTheOneGiven) {
  EXPECT_EQ(calc::ParseNumberText("2850,5", ','), 2850.5L);
  EXPECT_EQ(calc::ParseNumberText(",", ','), 0.0L);
  EXPECT_EQ(calc::ParseNumberText("-,25e2", ','), -25.0L);
  EXPECT_THROW(calc::ParseNumberText("2850.5", ','), calc::EConvertError);
  EXPECT_THROW(calc::ParseNumberText("2850,5", '.'), calc::EConvertError);
}

// Each text must fail, and the message must quote it whole, byte for byte.
const char *const kRejected[] = {
    "",          " ",        "   ",   "-",     "+",    " - ", "- 1", "--1", "+-1",
    "1 100",     "1100 mAh", "1,100", "1.2.3", "\t1",  "1\t", "1\n", "e5",  "-e5",
    "1e5e",      "1e--5",    "1e 5",  "1 e5",  "0x10", "abc", "inf", "nan",
    "1e5000",    // "1e500" then a digit that is not taken
    "1e0005000", // leading zeros count as digits taken
    "1e-5000",
    "1e4999", // beyond the extended range
    "2e4932",    "1100 мАч",
    "١١٠٠", // Arabic-Indic digits are not digits here
};

TEST(ParseNumberText, RejectsAnythingElseQuotingTheText) {
  for (const char *text : kRejected) {
    SCOPED_TRACE(std::string("'") + text + "'");
    try {
      calc::ParseNumberText(text, '.');
      ADD_FAILURE() << "accepted";
    } catch (const calc::EConvertError &error) {
      EXPECT_EQ(std::string(error.what()),
                std::string("'") + text + "' is not a valid floating point value");
    }
  }
}

TEST(ParseNumberText, MessageKeepsEmbeddedNulBytes) {
  const std::string text("1\0"
                         "2",
                         3);
  try {
    calc::ParseNumberText(text, '.');
    ADD_FAILURE() << "accepted";
  } catch (const calc::EConvertError &error) {
    EXPECT_EQ(error.message(), "'" + text + "' is not a valid floating point value");
  }
}

// Digits are gathered as value x 10 + digit with each step rounded to extended, which
// beyond 2^64 can land one unit away from the nearest value.
TEST(ParseNumberText, LongDigitRunsRoundAtEveryStep) {
  const long double value = calc::ParseNumberText("738121593715607420925", '.');
  EXPECT_EQ(value, 0xA00DFABAFE7FECFFp+6L);
  EXPECT_NE(value, std::strtold("738121593715607420925", nullptr));
  EXPECT_EQ(calc::ParseNumberText("738121593715607420.925e3", '.'), 0xA00DFABAFE7FECFFp+6L);
}

// The decimal exponent is applied as 10^(k mod 32), 10^(32 x ((k div 32) mod 16)),
// 10^(512 x (k div 512)), each step rounded: not always the nearest value.
TEST(ParseNumberText, ScalesInThreeRoundedSteps) {
  EXPECT_EQ(calc::ParseNumberText("1e33", '.'), 1e1L * 1e32L);
  EXPECT_NE(calc::ParseNumberText("1e33", '.'), 1e33L);
  EXPECT_EQ(calc::ParseNumberText("1e-30", '.'), 1.0L / 1e30L);
  EXPECT_NE(calc::ParseNumberText("1e-30", '.'), 1e-30L);
  EXPECT_EQ(calc::ParseNumberText("7e300", '.'), 7.0L * 1e12L * 1e288L);
  EXPECT_EQ(calc::ParseNumberText("1e00499", '.'), 1e19L * 1e480L);
  EXPECT_EQ(calc::ParseNumberText("1e500", '.'), 1e20L * 1e480L);
  EXPECT_EQ(calc::ParseNumberText("1e-50", '.'), 1.0L / 1e18L / 1e32L);
  EXPECT_EQ(calc::ParseNumberText("3e4100", '.'), 3.0L * 1e4L * 1e4096L);
  EXPECT_EQ(calc::ParseNumberText("3e-4100", '.'), 3.0L / 1e4L / 1e4096L);
  EXPECT_EQ(calc::ParseNumberText("12.5e-1000", '.'), 125.0L / 1e9L / 1e480L / 1e512L);
  EXPECT_EQ(calc::ParseNumberText("1e4932", '.'), 1e4L * 1e320L * 1e4608L);
  EXPECT_EQ(calc::ParseNumberText("9.99e4931", '.'), 999.0L * 1e1L * 1e320L * 1e4608L);
}

TEST(ParseNumberText, ExponentBelowLimitGivesZeroWhateverTheDigits) {
  // 1e4000 with 121 fraction digits and e-4999: 10^-5120 is out of reach, so zero, even
  // though 1e-1120 is within the extended range.
  const std::string text = "1" + std::string(4000, '0') + "." + std::string(121, '0') + "e-4999";
  const long double value = calc::ParseNumberText(text, '.');
  EXPECT_EQ(value, 0.0L);
  EXPECT_FALSE(std::signbit(value));

  // One place less and the scaling runs, giving 10^4000 / 10^5119.
  const std::string nearer = "1" + std::string(4000, '0') + "." + std::string(120, '0') + "e-4999";
  EXPECT_GT(calc::ParseNumberText(nearer, '.'), 0.0L);
}

TEST(ParseNumberText, DigitsBeyondTheRangeFailEvenIfScaledBack) {
  const std::string text = std::string(4940, '9') + "e-4999";
  EXPECT_THROW(calc::ParseNumberText(text, '.'), calc::EConvertError);
}

} // namespace
