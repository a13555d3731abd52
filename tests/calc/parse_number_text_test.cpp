// Reading numbers: the grammar, the exponent-digit rule, the value the digits and the
// three-step scaling give, and the conversion message.

#include "calc/charge_time.h"
#include "extended_values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

using calc::FieldsOf;
using extended_values::Exact;

struct AcceptedText {
  const char *text;
  calc::ExtendedFields value;
};

// With "." as the separator. Values with at most 19 digits and a decimal exponent within
// +-27 come out correctly rounded: the nearest extended value, written with its 64
// significant bits where it is not exact.
const AcceptedText kAccepted[] = {
    {"0", Exact(0.0)},
    {"250", Exact(250.0)},
    {"+250", Exact(250.0)},
    {"-250", Exact(-250.0)},
    {"  1100  ", Exact(1100.0)},
    {".", Exact(0.0)},
    {"+.", Exact(0.0)},
    {".5", Exact(0.5)},
    {"5.", Exact(5.0)},
    {"120.5", Exact(120.5)},
    {"0.1", Exact("0xc.ccccccccccccccdp-7")},
    {"-0.0001", Exact("-0xd.1b71758e219652cp-17")},
    {"00000000000000000000000007", Exact(7.0)},
    {"1e", Exact(1.0)},
    {"1e-", Exact(1.0)},
    {"1e+", Exact(1.0)},
    {"1E3", Exact(1000.0)},
    {"1e+3", Exact(1000.0)},
    {"2.5e-3", Exact("0xa.3d70a3d70a3d70ap-12")},
    {".5e1", Exact(5.0)},
    {"0e4999", Exact(0.0)},
    {"1e-4999", Exact(0.0)},
    {"1e-27  ", Exact("0x9.e74d1b791e07e48p-93")},
    {"18446744073709551615", Exact("0xffffffffffffffffp0")}, // 2^64 - 1, still exact
    {"18446744073709551617", Exact("0x1p64")},               // 2^64 + 1, rounded to even
};

TEST(ParseNumberText, AcceptsTheGrammar) {
  for (const AcceptedText &row : kAccepted) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(FieldsOf(calc::ParseNumberText(row.text, '.')), row.value);
  }
}

TEST(ParseNumberText, MinusSignGivesNegativeZero) {
  for (const char *text : {"-0", "-.", "-0.000", "-0e10", "-1e-4999"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(FieldsOf(calc::ParseNumberText(text, '.')), Exact(-0.0));
  }
}

TEST(ParseNumberText, SeparatorIsTheOneGiven) {
  EXPECT_EQ(FieldsOf(calc::ParseNumberText("2850,5", ',')), Exact(2850.5));
  EXPECT_EQ(FieldsOf(calc::ParseNumberText(",", ',')), Exact(0.0));
  EXPECT_EQ(FieldsOf(calc::ParseNumberText("-,25e2", ',')), Exact(-25.0));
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
  EXPECT_EQ(FieldsOf(calc::ParseNumberText("738121593715607420925", '.')),
            Exact("0xA00DFABAFE7FECFFp+6"));
  EXPECT_EQ(FieldsOf(calc::ParseNumberText("738121593715607420.925e3", '.')),
            Exact("0xA00DFABAFE7FECFFp+6"));
  // The nearest value, which glibc's strtold gives on x86.
  EXPECT_NE(FieldsOf(calc::ParseNumberText("738121593715607420925", '.')),
            Exact("0xA00DFABAFE7FED00p+6"));
}

// The decimal exponent is applied as 10^(k mod 32), 10^(32 x ((k div 32) mod 16)),
// 10^(512 x (k div 512)), each step rounded: not always the nearest value. Each expected
// value is the x87's result of the steps named beside it, with its 64 significant bits.
TEST(ParseNumberText, ScalesInThreeRoundedSteps) {
  const struct {
    const char *text;
    calc::ExtendedFields stepped;
  } kScaled[] = {
      {"1e33", Exact("0xc.5371912364ce306p+106")},        // 1e1 x 1e32
      {"1e-30", Exact("0xa.2425ff75e14fc31p-103")},       // 1 / 1e30
      {"7e300", Exact("0xa.73da7b803374187p+996")},       // 7 x 1e12 x 1e288
      {"1e00499", Exact("0xc.7c265ea160544acp+1654")},    // 1e19 x 1e480
      {"1e500", Exact("0xf.9b2ff649b8695d7p+1657")},      // 1e20 x 1e480
      {"1e-50", Exact("0xe.f73d256a5c0f77cp-170")},       // 1 / 1e18 / 1e32
      {"3e4100", Exact("0xb.3c9af15133596cdp+13618")},    // 3 x 1e4 x 1e4096
      {"3e-4100", Exact("0xc.d0aac2d3fa91cebp-13622")},   // 3 / 1e4 / 1e4096
      {"12.5e-1000", Exact("0xd.23883658776ffe2p-3322")}, // 125 / 1e9 / 1e480 / 1e512
      {"1e4932", Exact("0xd.72cb2a95c7ef6cdp+16380")},    // 1e4 x 1e320 x 1e4608
      {"9.99e4931", Exact("0xd.6f59cfa9996639bp+16380")}, // 999 x 1e1 x 1e320 x 1e4608
  };
  for (const auto &row : kScaled) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(FieldsOf(calc::ParseNumberText(row.text, '.')), row.stepped);
  }
  // Not the nearest extended values of 1e33 and 1e-30.
  EXPECT_NE(FieldsOf(calc::ParseNumberText("1e33", '.')), Exact("0xc.5371912364ce305p+106"));
  EXPECT_NE(FieldsOf(calc::ParseNumberText("1e-30", '.')), Exact("0xa.2425ff75e14fc32p-103"));
}

TEST(ParseNumberText, ExponentBelowLimitGivesZeroWhateverTheDigits) {
  // 1e4000 with 121 fraction digits and e-4999: 10^-5120 is out of reach, so zero, even
  // though 1e-1120 is within the extended range.
  const std::string text = "1" + std::string(4000, '0') + "." + std::string(121, '0') + "e-4999";
  EXPECT_EQ(FieldsOf(calc::ParseNumberText(text, '.')), Exact(0.0));

  // One place less and the scaling runs, giving 10^4000 / 10^5119.
  const std::string nearer = "1" + std::string(4000, '0') + "." + std::string(120, '0') + "e-4999";
  const calc::ExtendedFields scaled = FieldsOf(calc::ParseNumberText(nearer, '.'));
  EXPECT_FALSE(scaled.IsZero() || scaled.negative);
}

TEST(ParseNumberText, DigitsBeyondTheRangeFailEvenIfScaledBack) {
  const std::string text = std::string(4940, '9') + "e-4999";
  EXPECT_THROW(calc::ParseNumberText(text, '.'), calc::EConvertError);
}

} // namespace
