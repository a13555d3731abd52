#pragma once

// The functions of calc/charge_time.h for any number type: each runs its steps
// (calc/calculation_steps.h) inside a FaultScope. Each path's library instantiates them for
// its own number type (calc/charge_time.cpp, calc/emulation/emulated_charge_time.cpp), so
// that no caller needs the number type's definition.
//
// The number type's Settled() keeps the arguments from being used before the scope begins
// and the results from being finished after it ends.

#include "calc/calculation_steps.h"
#include "calc/charge_time.h"
#include "calc/extended_arithmetic.h"

#include <string>
#include <string_view>

namespace calc {

// Faults raised before a call do not count, and no reported fault stays raised after it,
// by return or by error.
template <ChargeTimeArithmetic Arithmetic> class FaultScope {
public:
  FaultScope() noexcept { Arithmetic::ClearReportedFaults(); }
  ~FaultScope() { Arithmetic::ClearReportedFaults(); }
  FaultScope(const FaultScope &) = delete;
  FaultScope &operator=(const FaultScope &) = delete;
};

template <class Arithmetic> ExtendedFields FieldsOf(ExtendedValueOn<Arithmetic> value) {
  return Arithmetic::InterfaceFields(value);
}

template <class Arithmetic>
ExtendedValueOn<Arithmetic> ExtendedValueOf(const ExtendedFields &fields) {
  return Arithmetic::InterfaceValue(fields);
}

template <class Arithmetic>
ExtendedValueOn<Arithmetic> ParseNumberText(std::string_view text, char decimalSeparator) {
  const FaultScope<Arithmetic> scope;
  return Arithmetic::ToInterface(
      Arithmetic::Settled(steps::ParseNumberText<Arithmetic>(text, decimalSeparator)));
}

template <class Arithmetic> float NarrowToSingle(ExtendedValueOn<Arithmetic> value) {
  const FaultScope<Arithmetic> scope;
  return Arithmetic::Settled(
      steps::NarrowToSingle<Arithmetic>(Arithmetic::Settled(Arithmetic::FromInterface(value))));
}

template <class Arithmetic> ExtendedValueOn<Arithmetic> ChargeHours(float capacity, float current) {
  const FaultScope<Arithmetic> scope;
  return Arithmetic::ToInterface(Arithmetic::Settled(
      steps::ChargeHours<Arithmetic>(Arithmetic::Settled(capacity), Arithmetic::Settled(current))));
}

template <class Arithmetic> HoursMinutes SplitHoursMinutes(double hours) {
  const FaultScope<Arithmetic> scope;
  const HoursMinutes split = steps::SplitHoursMinutes<Arithmetic>(Arithmetic::Settled(hours));
  return {Arithmetic::Settled(split.wholeHours), Arithmetic::Settled(split.minutes)};
}

// The text's form comes from the fields the caller gave, an unsupported encoding's
// included, which no number type's value keeps.
template <class Arithmetic>
std::string FormatNumberText(ExtendedValueOn<Arithmetic> value, char decimalSeparator) {
  const FaultScope<Arithmetic> scope;
  return steps::FormatNumberText<Arithmetic>(Arithmetic::InterfaceFields(value),
                                             Arithmetic::Settled(Arithmetic::FromInterface(value)),
                                             decimalSeparator);
}

template <class Arithmetic>
ChargeTimeTexts ComputeChargeTime(std::string_view capacityText, std::string_view currentText,
                                  char decimalSeparator) {
  const FaultScope<Arithmetic> scope;
  return steps::ComputeChargeTime<Arithmetic>(capacityText, currentText, decimalSeparator);
}

} // namespace calc
