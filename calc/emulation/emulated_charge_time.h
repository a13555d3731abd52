#pragma once

// The functions of calc/charge_time.h computed by the emulation of the x87 (extended.h),
// with the same digits, the same errors at the same steps and the same fault bookkeeping
// around each call (on the emulated status). Extended values cross this interface as the
// fields of their 80-bit format, so no caller needs an x87 long double.
//
// On x86-64 with the x87 path, both implementations are linked side by side into the
// differential test; in a build that selects the emulation, calc/charge_time.h forwards
// here.

#include "calc/charge_time.h"
#include "calc/extended_format.h"

#include <string>
#include <string_view>

namespace calc::emulated {

ExtendedFields ParseNumberText(std::string_view text, char decimalSeparator);
float NarrowToSingle(const ExtendedFields &value);
ExtendedFields ChargeHours(float capacity, float current);
HoursMinutes SplitHoursMinutes(double hours);
std::string FormatNumberText(const ExtendedFields &value, char decimalSeparator);
ChargeTimeTexts ComputeChargeTime(std::string_view capacityText, std::string_view currentText,
                                  char decimalSeparator);

} // namespace calc::emulated
