#pragma once

// The steps of the calculation on emulated extended values, without the fault bookkeeping
// around a call (see calc/calculation_steps.h for the x87 path's counterparts).

#include "calc/charge_time.h"
#include "calc/emulation/extended.h"

#include <string>
#include <string_view>

namespace calc::emulated::steps {

Extended ParseNumberText(std::string_view text, char decimalSeparator);
float NarrowToSingle(const Extended &value);
Extended ChargeHours(float capacity, float current);
HoursMinutes SplitHoursMinutes(double hours);
std::string FormatNumberText(const ExtendedFields &value, char decimalSeparator);

} // namespace calc::emulated::steps
