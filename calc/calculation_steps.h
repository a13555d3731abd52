#pragma once

// The steps behind the functions of charge_time.h, without the flag bookkeeping around
// each call: a step expects no reported fault flag raised when it starts and may leave
// silent ones (inexact, underflow, denormal) behind. The public functions clear reported
// faults around a single step; ComputeChargeTime clears them once around the whole sequence.

#include "calc/charge_time.h"

#include <string>
#include <string_view>

namespace calc::steps {

long double ParseNumberText(std::string_view text, char decimalSeparator);
float NarrowToSingle(long double value);
long double ChargeHours(float capacity, float current);
HoursMinutes SplitHoursMinutes(double hours);
std::string FormatNumberText(long double value, char decimalSeparator);
// The same text for a double's value. The fields come from the double's bits: reading them
// from an extended value costs its trip through memory, about a quarter of a whole
// calculation.
std::string FormatNumberText(double value, char decimalSeparator);

} // namespace calc::steps
