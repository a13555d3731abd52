#include "calc/charge_time.h"

#include "calc/calculation_steps.h"
#include "calc/fault_check.h"
#include "calc/x87_arithmetic.h"

// Each function runs its steps inside a FaultScope: faults raised before the call do not
// count, and no reported fault stays raised after it. Settled() keeps the arguments from
// being used before the scope begins and the results from being finished after it ends.

namespace calc {

using detail::FaultScope;
using detail::Settled;
using Arithmetic = X87Arithmetic;

ExtendedFields FieldsOf(long double value) { return Arithmetic::Fields(value); }

long double ExtendedValueOf(const ExtendedFields &fields) { return Arithmetic::FromFields(fields); }

long double ParseNumberText(std::string_view text, char decimalSeparator) {
  const FaultScope scope;
  return Settled(steps::ParseNumberText<Arithmetic>(text, decimalSeparator));
}

float NarrowToSingle(long double value) {
  const FaultScope scope;
  return Settled(steps::NarrowToSingle<Arithmetic>(Settled(value)));
}

long double ChargeHours(float capacity, float current) {
  const FaultScope scope;
  return Settled(steps::ChargeHours<Arithmetic>(Settled(capacity), Settled(current)));
}

HoursMinutes SplitHoursMinutes(double hours) {
  const FaultScope scope;
  const HoursMinutes split = steps::SplitHoursMinutes<Arithmetic>(Settled(hours));
  return {Settled(split.wholeHours), Settled(split.minutes)};
}

std::string FormatNumberText(long double value, char decimalSeparator) {
  const FaultScope scope;
  return steps::FormatNumberText<Arithmetic>(Settled(value), decimalSeparator);
}

ChargeTimeTexts ComputeChargeTime(std::string_view capacityText, std::string_view currentText,
                                  char decimalSeparator) {
  const FaultScope scope;
  return steps::ComputeChargeTime<Arithmetic>(capacityText, currentText, decimalSeparator);
}

} // namespace calc
