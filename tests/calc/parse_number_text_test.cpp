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
// +-27 come out correctly rounded: the nearest extended value, written with its 64
// significant bits where it is not exact, so that it means the same where long double is
// wider than the x87 format.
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
    {"0.1", 0xc.ccccccccccccccdp-7L},
    {"-0.0001", -0xd.1b71758e219652cp-17L},
    {"00000000000000000000000007", 7.0L},
    {"1e", 1.0L},
    {"1e-", 1.0L},
    {"1e+", 1.0L},
    {"1E3", 1000.0L},
    {"1e+3", 1000.0L},
    {"2.5e-3", 0xa.3d70a3d70a3d70ap-12L},
    {".5e1", 5.0L},
    {"0e4999", 0.0L},
    {"1e-4999", 0.0L},
    {"1e-27  ", 0x9.e74d1b791e07e48p-93L},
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
// 10^(512 x (k div 512)), each step rounded: not always the nearest value. Each expected
// value is the x87's result of the steps named beside it, with its 64 significant bits.
TEST(ParseNumberText, ScalesInThreeRoundedSteps) {
  const struct {
    const char *text;
    long double stepped;
  } kScaled[] = {
      {"1e33", 0xc.5371912364ce306p+106L},        // 1e1 x 1e32
      {"1e-30", 0xa.2425ff75e14fc31p-103L},       // 1 / 1e30
      {"7e300", 0xa.73da7b803374187p+996L},       // 7 x 1e12 x 1e288
      {"1e00499", 0xc.7c265ea160544acp+1654L},    // 1e19 x 1e480
      {"1e500", 0xf.9b2ff649b8695d7p+1657L},      // 1e20 x 1e480
      {"1e-50", 0xe.f73d256a5c0f77cp-170L},       // 1 / 1e18 / 1e32
      {"3e4100", 0xb.3c9af15133596cdp+13618L},    // 3 x 1e4 x 1e4096
      {"3e-4100", 0xc.d0aac2d3fa91cebp-13622L},   // 3 / 1e4 / 1e4096
      {"12.5e-1000", 0xd.23883658776ffe2p-3322L}, // 125 / 1e9 / 1e480 / 1e512
      {"1e4932", 0xd.72cb2a95c7ef6cdp+16380L},    // 1e4 x 1e320 x 1e4608
      {"9.99e4931", 0xd.6f59cfa9996639bp+16380L}, // 999 x 1e1 x 1e320 x 1e4608
  };
  for (const auto &row : kScaled) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(calc::ParseNumberText(row.text, '.'), row.stepped);
  }
  // Not the nearest extended values of 1e33 and 1e-30.
  EXPECT_NE(calc::ParseNumberText("1e33", '.'), 0xc.5371912364ce305p+106L);
  EXPECT_NE(calc::ParseNumberText("1e-30", '.'), 0xa.2425ff75e14fc32p-103L);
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
