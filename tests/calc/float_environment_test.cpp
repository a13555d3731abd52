// The floating-point state around each call: no reported fault's flag left raised (the
// silent ones may stay), rounding and precision untouched, and flags raised before a call
// never taken for its own faults.

#include "calc/float_environment.h"

#include "calc/charge_time.h"
#include "extended_values.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using extended_values::Value;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct NamedCall {
  std::string name;
  std::function<void()> call;
};

template <class Call> std::function<void()> IgnoringErrors(Call call) {
  return [call] {
    try {
      call();
    } catch (const calc::Exception &) {
    }
  };
}

// Every function, on its paths that raise flags: inexact results, underflow, denormal
// operands, and each fault that becomes an error.
std::vector<NamedCall> CallsThatRaiseFlags() {
  const float tinySingle = std::numeric_limits<float>::denorm_min();
  return {
      {"parse inexact", IgnoringErrors([] { (void)calc::ParseNumberText("0.1", '.'); })},
      {"parse underflow", IgnoringErrors([] { (void)calc::ParseNumberText("1e-4940", '.'); })},
      {"parse overflow", IgnoringErrors([] { (void)calc::ParseNumberText("1e4999", '.'); })},
      {"parse long digits",
       IgnoringErrors([] { (void)calc::ParseNumberText(std::string(5000, '9'), '.'); })},
      {"narrow inexact",
       IgnoringErrors([] { (void)calc::NarrowToSingle(Value("0xc.ccccccccccccccdp-7")); })},
      {"narrow underflow",
       IgnoringErrors([] { (void)calc::NarrowToSingle(Value("0xe.f73d256a5c0f77dp-170")); })},
      {"narrow overflow",
       IgnoringErrors([] { (void)calc::NarrowToSingle(Value("0xb.c143fa4e250eb31p+126")); })},
      {"divide denormal",
       IgnoringErrors([tinySingle] { (void)calc::ChargeHours(tinySingle, 3.0F); })},
      {"divide by zero", IgnoringErrors([] { (void)calc::ChargeHours(5.0F, 0.0F); })},
      {"zero by zero", IgnoringErrors([] { (void)calc::ChargeHours(0.0F, 0.0F); })},
      {"split", IgnoringErrors([] { (void)calc::SplitHoursMinutes(6.159999999999999); })},
      {"split NaN", IgnoringErrors([] { (void)calc::SplitHoursMinutes(kNaN); })},
      {"format",
       IgnoringErrors([] { (void)calc::FormatNumberText(Value("0xa.aaaaaaaaaaaaaabp-5"), '.'); })},
      {"format tiny",
       IgnoringErrors([] { (void)calc::FormatNumberText(Value(std::uint64_t{1}, -16445), '.'); })},
      {"format NaN", IgnoringErrors([] { (void)calc::FormatNumberText(Value(kNaN), '.'); })},
      {"compute", IgnoringErrors([] { (void)calc::ComputeChargeTime("0.5", "0.1", '.'); })},
      {"compute overflow", IgnoringErrors([] { (void)calc::ComputeChargeTime("1", "1e39", '.'); })},
      {"compute divide by zero",
       IgnoringErrors([] { (void)calc::ComputeChargeTime("5", "0", '.'); })},
      {"compute zero by zero",
       IgnoringErrors([] { (void)calc::ComputeChargeTime("0", "0", '.'); })},
      {"compute bad text",
       IgnoringErrors([] { (void)calc::ComputeChargeTime("1", "1e4999", '.'); })},
  };
}

class FloatEnvironment : public testing::Test {
protected:
  void SetUp() override { calc::ResetFloatingPointState(); }
  void TearDown() override { calc::ResetFloatingPointState(); }
};

TEST_F(FloatEnvironment, NoCallLeavesAReportedFaultRaisedOrAControlChanged) {
  const calc::FloatingPointControls before = calc::CurrentFloatingPointControls();
  for (const NamedCall &named : CallsThatRaiseFlags()) {
    SCOPED_TRACE(named.name);
    named.call();
    EXPECT_EQ(std::fetestexcept(calc::kReportedFaultFlags), 0);
    EXPECT_EQ(calc::RaisedFloatingPointFlags() & calc::kReportedFaultFlags, 0);
    EXPECT_EQ(std::fegetround(), FE_TONEAREST);
    EXPECT_TRUE(calc::CurrentFloatingPointControls() == before);
  }
}

TEST_F(FloatEnvironment, FlagsRaisedBeforeACallAreNotItsFaults) {
  std::feraiseexcept(FE_ALL_EXCEPT);
  EXPECT_EQ(calc::NarrowToSingle(Value(250.0)), 250.0F);

  std::feraiseexcept(FE_ALL_EXCEPT);
  // 10 x the double nearest 1.4, exact in extended.
  EXPECT_EQ(calc::FieldsOf(calc::ChargeHours(2000.0F, 200.0F)),
            extended_values::Exact(63050394783186940, -52));

  std::feraiseexcept(FE_ALL_EXCEPT);
  const calc::ChargeTimeTexts texts = calc::ComputeChargeTime("1100", "250", '.');
  EXPECT_EQ(texts.hours, "6");
  EXPECT_EQ(texts.minutes, "9");
  EXPECT_EQ(std::fetestexcept(calc::kReportedFaultFlags), 0);
}

TEST_F(FloatEnvironment, ResetRestoresTheStartUpSetting) {
  const calc::FloatingPointControls startUp = calc::CurrentFloatingPointControls();
  EXPECT_EQ(startUp.x87ControlWord, 0x037F); // masked, 64-bit significand, to nearest
#if defined(__x86_64__)
  EXPECT_EQ(startUp.sseControl, 0x1F80U); // the SSE unit's: masked, to nearest, no flush
#endif

  std::fesetround(FE_UPWARD);
  std::feraiseexcept(FE_ALL_EXCEPT);
  (void)calc::ParseNumberText("1e-4999", '.'); // raises the x87 denormal flag on its way
  std::feraiseexcept(FE_ALL_EXCEPT);

  calc::ResetFloatingPointState();
  EXPECT_EQ(std::fegetround(), FE_TONEAREST);
  EXPECT_EQ(calc::RaisedFloatingPointFlags(), 0);
  EXPECT_TRUE(calc::CurrentFloatingPointControls() == startUp);
}

// long double arithmetic sets the x87 flags, double arithmetic the SSE ones. The results
// go through volatile objects: otherwise the divisions may run after the flags are read.
TEST_F(FloatEnvironment, FlagHelpersCoverX87AndSse) {
  volatile long double extended = 0.0L;
  volatile double doublePrecision = 0.0;

  extended = 1.0L / extended;
  EXPECT_EQ(calc::RaisedFloatingPointFlags(), FE_DIVBYZERO);
  calc::ClearFloatingPointFlags();
  EXPECT_EQ(calc::RaisedFloatingPointFlags(), 0);

  doublePrecision = doublePrecision / doublePrecision;
  EXPECT_EQ(calc::RaisedFloatingPointFlags(), FE_INVALID);
  calc::ClearFloatingPointFlags();
  EXPECT_EQ(calc::RaisedFloatingPointFlags(), 0);
  EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
}

} // namespace
