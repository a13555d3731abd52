// The division and its faults, and which error a whole calculation reports first.

#include "calc/charge_time.h"
#include "extended_values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <typeinfo>

namespace {

TEST(ChargeHours, MultipliesTheRoundedQuotientByTheDoubleNearestOnePointFour) {
  // 1100 / 250 = 4.4 rounded to extended, times 1.3999999999999999111... rounded to
  // extended, written with their 64 significant bits.
  using calc::FieldsOf;
  using extended_values::Exact;
  // 1100 / 250 x 1.4 is about 6.16 hours, which ComputeChargeTime shows as "6 9": the minutes'
  // fraction (9.6) is dropped.
  EXPECT_EQ(FieldsOf(calc::ChargeHours(1100.0F, 250.0F)), Exact("0xc.51eb851eb851b33p-1"));
  EXPECT_EQ(FieldsOf(calc::ChargeHours(-1.0F, 140.0F)),
            Exact("-0xa.3d70a3d70a3d41ep-10")); // -1 / 140 x 1.4
  EXPECT_EQ(FieldsOf(calc::ChargeHours(0.0F, 250.0F)), Exact(0.0));
  // The extremes of single precision stay within the double range: 2^128 / 2^-149 x 1.4
  // is below 2^278.
  const calc::ExtendedFields extreme = FieldsOf(calc::ChargeHours(
      std::numeric_limits<float>::max(), std::numeric_limits<float>::denorm_min()));
  // The quotient is just under 2^277, and times 1.4 it stays below 2^278, so its exponent is 277.
  EXPECT_EQ(extreme.BinaryExponent(), 277);
}

TEST(ChargeHours, ZeroCurrentIsDivisionByZero) {
  // Both signed zeros divide a positive, a negative and the smallest subnormal capacity; every
  // pair must throw EZeroDivide, and returning normally is a failure.
  for (const float current : {0.0F, -0.0F}) {
    for (const float capacity : {5.0F, -5.0F, std::numeric_limits<float>::denorm_min()}) {
      SCOPED_TRACE(std::to_string(capacity) + " / " + std::to_string(current));
      try {
        calc::ChargeHours(capacity, current);
        ADD_FAILURE() << "no error";
      } catch (const calc::EZeroDivide &error) {
        EXPECT_STREQ(error.what(), "Floating point division by zero");
      }
    }
  }
}

TEST(ChargeHours, ZeroByZeroIsAlwaysAnInvalidOperation) {
  // Three rounds, each with both signed zeros, so a fault left over from one 0/0 cannot change the
  // kind reported by the next.
  for (int attempt = 0; attempt < 3; ++attempt) {
    for (const float zero : {0.0F, -0.0F}) {
      try {
        calc::ChargeHours(zero, 0.0F);
        ADD_FAILURE() << "no error";
      } catch (const calc::EInvalidOp &error) {
        EXPECT_STREQ(error.what(), "Invalid floating point operation");
      }
    }
    // A completed calculation in between changes nothing.
    EXPECT_EQ(calc::ComputeChargeTime("1100", "250", '.').minutes, "9");
  }
}

// What a calculation ends with: the texts, or the kind and message of its error.
struct Outcome {
  // A pointer because the kind must be able to be absent; it is compared by dereferencing it.
  const std::type_info *kind = nullptr; // nullptr: no error
  std::string text;                     // the message, or hours and minutes
};

// Turns a success and a failure alike into an Outcome. Because the catch is by reference to the
// base class, typeid gives the thrown kind, not calc::Exception.
Outcome Calculate(const char *capacity, const char *current, char separator = '.') {
  try {
    const calc::ChargeTimeTexts texts = calc::ComputeChargeTime(capacity, current, separator);
    return {nullptr, texts.hours + " " + texts.minutes};
  } catch (const calc::Exception &error) {
    return {&typeid(error), error.what()};
  }
}

void ExpectError(const Outcome &outcome, const std::type_info &kind, const std::string &message) {
  // ASSERT returns from the function on failure, so a null kind is never dereferenced below.
  ASSERT_NE(outcome.kind, nullptr) << "no error, result " << outcome.text;
  EXPECT_EQ(*outcome.kind, kind) << outcome.kind->name();
  EXPECT_EQ(outcome.text, message);
}

struct FailingCalculation {
  const char *capacity;
  const char *current;
  const std::type_info &kind;
  const char *message;
};

const std::string kZeroDivide = "Floating point division by zero";
const std::string kInvalidOp = "Invalid floating point operation";
const std::string kOverflow = "Floating point overflow";

// Each row's expected error shows which check comes first: "abc" with "xyz" names "xyz", since the
// current is read before the capacity. A text such as "1e39" reads but overflows single precision,
// while "1e4999" and "1e5000" fail to read at all. A current of "1e-50" narrows to zero and so
// divides by zero.
const FailingCalculation kFailures[] = {
    // The current is read and narrowed before the capacity is read.
    {"abc", "xyz", typeid(calc::EConvertError), "'xyz' is not a valid floating point value"},
    {"abc", "1e39", typeid(calc::EOverflow), "Floating point overflow"},
    {"1e39", "xyz", typeid(calc::EConvertError), "'xyz' is not a valid floating point value"},
    {"1e500", "1e4999", typeid(calc::EConvertError),
     "'1e4999' is not a valid floating point value"},
    {"abc", "0", typeid(calc::EConvertError), "'abc' is not a valid floating point value"},
    {" ", "250", typeid(calc::EConvertError), "' ' is not a valid floating point value"},
    {"1e5000", "250", typeid(calc::EConvertError), "'1e5000' is not a valid floating point value"},
    {"1e4999", "250", typeid(calc::EConvertError), "'1e4999' is not a valid floating point value"},
    {"1 100", "250", typeid(calc::EConvertError), "'1 100' is not a valid floating point value"},
    {"1100", "-", typeid(calc::EConvertError), "'-' is not a valid floating point value"},
    {"1e39", "250", typeid(calc::EOverflow), "Floating point overflow"},
    {"1e500", "250", typeid(calc::EOverflow), "Floating point overflow"},
    {"250", "-1e39", typeid(calc::EOverflow), "Floating point overflow"},
    // Then the division.
    {"5", "0", typeid(calc::EZeroDivide), "Floating point division by zero"},
    {"5", "-0", typeid(calc::EZeroDivide), "Floating point division by zero"},
    {"5", "1e-50", typeid(calc::EZeroDivide), "Floating point division by zero"},
    {"0", "0", typeid(calc::EInvalidOp), "Invalid floating point operation"},
    {"1e-50", "-.", typeid(calc::EInvalidOp), "Invalid floating point operation"},
};

TEST(ComputeChargeTime, ReportsTheFirstFailureInOrder) {
  for (const FailingCalculation &row : kFailures) {
    // The trace names the failing row's inputs, since the loop itself gives no line per row.
    SCOPED_TRACE(std::string("capacity '") + row.capacity + "', current '" + row.current + "'");
    ExpectError(Calculate(row.capacity, row.current), row.kind, row.message);
  }
}

// From a fresh start, one pair after another: the same input always gives the same
// outcome, whatever ran before.
TEST(ComputeChargeTime, OutcomeDoesNotDependOnHistory) {
  // Errors and successes alternate, so any state one calculation left behind would show up as a
  // different outcome for the next.
  ExpectError(Calculate("0", "0"), typeid(calc::EInvalidOp), kInvalidOp);
  EXPECT_EQ(Calculate("1100", "250").text, "6 9");
  ExpectError(Calculate("0", "0"), typeid(calc::EInvalidOp), kInvalidOp);
  ExpectError(Calculate("5", "0"), typeid(calc::EZeroDivide), kZeroDivide);
  ExpectError(Calculate("0", "0"), typeid(calc::EInvalidOp), kInvalidOp);
  ExpectError(Calculate("1e39", "250"), typeid(calc::EOverflow), kOverflow);
  EXPECT_EQ(Calculate("1100", "250").text, "6 9");
}

TEST(ComputeChargeTime, TinyCapacityGivesZero) {
  // Such a capacity narrows to zero, so the result is zero; the negative one prints without a
  // sign.
  EXPECT_EQ(Calculate("1e-50", "250").text, "0 0");
  EXPECT_EQ(Calculate("-1e-50", "250").text, "0 0");
}

} // namespace
