#include "calc/emulation/emulated_charge_time.h"

#include "calc/emulation/emulated_status.h"
#include "calc/emulation/emulated_steps.h"

namespace calc::emulated {

ExtendedFields ParseNumberText(std::string_view text, char decimalSeparator) {
  const FaultScope scope;
  return steps::ParseNumberText(text, decimalSeparator).Fields();
}

float NarrowToSingle(const ExtendedFields &value) {
  const FaultScope scope;
  return steps::NarrowToSingle(Extended(value));
}

ExtendedFields ChargeHours(float capacity, float current) {
  const FaultScope scope;
  return steps::ChargeHours(capacity, current).Fields();
}

HoursMinutes SplitHoursMinutes(double hours) {
  const FaultScope scope;
  return steps::SplitHoursMinutes(hours);
}

std::string FormatNumberText(const ExtendedFields &value, char decimalSeparator) {
  const FaultScope scope;
  return steps::FormatNumberText(value, decimalSeparator);
}

ChargeTimeTexts ComputeChargeTime(std::string_view capacityText, std::string_view currentText,
                                  char decimalSeparator) {
  const FaultScope scope;
  const float current =
      steps::NarrowToSingle(steps::ParseNumberText(currentText, decimalSeparator));
  const float capacity =
      steps::NarrowToSingle(steps::ParseNumberText(capacityText, decimalSeparator));
  const double hours = steps::ChargeHours(capacity, current).ToDouble();
  const HoursMinutes split = steps::SplitHoursMinutes(hours);
  return {
      steps::FormatNumberText(Extended::FromDouble(split.wholeHours).Fields(), decimalSeparator),
      steps::FormatNumberText(Extended::FromDouble(split.minutes).Fields(), decimalSeparator)};
}

} // namespace calc::emulated
