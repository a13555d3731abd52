#pragma once

// The steps behind the functions of charge_time.h, without the flag bookkeeping around
// each call: a step expects no reported fault flag raised when it starts and may leave
// silent ones (inexact, underflow, denormal) behind. The public functions clear reported
// faults around a single step; ComputeChargeTime clears them once around the whole sequence.

#include "calc/arithmetic_constants.h"
#include "calc/charge_time.h"
#include "calc/fault_check.h"

#include <string>
#include <string_view>

namespace calc::steps {

long double ParseNumberText(std::string_view text, char decimalSeparator);

// These two are defined here so that they are inlined into the calculation: called, each
// takes its long double argument or result through memory.

inline float NarrowToSingle(long double value) {
  const float narrowed = detail::Settled(static_cast<float>(value));
  detail::ThrowOnReportedFault();
  return narrowed;
}

inline long double ChargeHours(float capacity, float current) {
  const long double quotient = detail::Settled(static_cast<long double>(capacity) / current);
  detail::ThrowOnReportedFault();
  // The operands were singles, so a finite quotient lies within about 1e-84 ... 1e84:
  // this product cannot overflow, nor can the caller's store into a double.
  return quotient * kChargeFactor;
}

HoursMinutes SplitHoursMinutes(double hours);
std::string FormatNumberText(long double value, char decimalSeparator);

} // namespace calc::steps
