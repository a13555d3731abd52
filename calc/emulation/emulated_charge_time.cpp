#include "calc/emulation/emulated_charge_time.h"

#include "calc/calculation_steps.h"
#include "calc/emulation/emulated_arithmetic.h"
#include "calc/emulation/emulated_status.h"

namespace calc::emulated {

using Arithmetic = EmulatedArithmetic;

ExtendedFields ParseNumberText(std::string_view text, char decimalSeparator) {
  const FaultScope scope;
  return steps::ParseNumberText<Arithmetic>(text, decimalSeparator).Fields();
}

float NarrowToSingle(const ExtendedFields &value) {
  const FaultScope scope;
  return steps::NarrowToSingle<Arithmetic>(Extended(value));
}

ExtendedFields ChargeHours(float capacity, float current) {
  const FaultScope scope;
  return steps::ChargeHours<Arithmetic>(capacity, current).Fields();
}

HoursMinutes SplitHoursMinutes(double hours) {
  const FaultScope scope;
  return steps::SplitHoursMinutes<Arithmetic>(hours);
}

std::string FormatNumberText(const ExtendedFields &value, char decimalSeparator) {
  const FaultScope scope;
  return steps::FormatNumberText<Arithmetic>(value, Extended(value), decimalSeparator);
}

ChargeTimeTexts ComputeChargeTime(std::string_view capacityText, std::string_view currentText,
                                  char decimalSeparator) {
  const FaultScope scope;
  return steps::ComputeChargeTime<Arithmetic>(capacityText, currentText, decimalSeparator);
}

} // namespace calc::emulated
