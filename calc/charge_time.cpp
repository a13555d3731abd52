#include "calc/charge_time.h"

#include "calc/calculation_steps.h"
#include "calc/fault_check.h"

// Each function runs its steps inside a FaultScope: faults raised before the call do not
// count, and no reported fault stays raised after it. Settled() keeps the arguments from
// being used before the scope begins and the results from being finished after it ends.

namespace calc {

using detail::FaultScope;
using detail::Settled;

long double ParseNumberText(std::string_view text, char decimalSeparator) {
  const FaultScope scope;
  return Settled(steps::ParseNumberText(text, decimalSeparator));
}

float NarrowToSingle(long double value) {
  const FaultScope scope;
  return Settled(steps::NarrowToSingle(Settled(value)));
}

long double ChargeHours(float capacity, float current) {
  const FaultScope scope;
  return Settled(steps::ChargeHours(Settled(capacity), Settled(current)));
}

HoursMinutes SplitHoursMinutes(double hours) {
  const FaultScope scope;
  const HoursMinutes split = steps::SplitHoursMinutes(Settled(hours));
  return {Settled(split.wholeHours), Settled(split.minutes)};
}

std::string FormatNumberText(long double value, char decimalSeparator) {
  const FaultScope scope;
  return steps::FormatNumberText(Settled(value), decimalSeparator);
}

ChargeTimeTexts ComputeChargeTime(std::string_view capacityText, std::string_view currentText,
                                  char decimalSeparator) {
  const FaultScope scope;
  const float current =
      steps::NarrowToSingle(steps::ParseNumberText(currentText, decimalSeparator));
  const float capacity =
      steps::NarrowToSingle(steps::ParseNumberText(capacityText, decimalSeparator));
  const auto hours = static_cast<double>(steps::ChargeHours(capacity, current));
  const HoursMinutes split = steps::SplitHoursMinutes(hours);
  return {steps::FormatNumberText(static_cast<long double>(split.wholeHours), decimalSeparator),
          steps::FormatNumberText(static_cast<long double>(split.minutes), decimalSeparator)};
}

} // namespace calc
