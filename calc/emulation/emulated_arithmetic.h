/*
 * Adapts the emulated Extended type to the members that ChargeTimeArithmetic requires, so the
 * shared steps and charge_time_templates.h run unchanged on the emulation. Each member forwards
 * either to an Extended operation or to the emulated status. Powers of ten are built from the
 * tables in power_of_ten_factors.h. Values enter and leave through ExtendedFields, the form
 * charge_time.h uses when the emulation is built.
 */
#pragma once

// The emulation's arithmetic for the steps of calc/calculation_steps.h: emulated extended
// values (extended.h), their faults raised in and read from the emulated status
// (emulated_status.h).

#include "calc/arithmetic_constants.h"
#include "calc/emulation/emulated_status.h"
#include "calc/emulation/extended.h"
#include "calc/extended_arithmetic.h"
#include "calc/power_of_ten_factors.h"

#include <cstdint>

namespace calc::emulated {

struct EmulatedArithmetic {
  using Value = Extended;

  static Value FromSingle(float value) { return Extended::FromSingle(value); }
  static Value FromDouble(double value) { return Extended::FromDouble(value); }
  static Value FromInteger(std::uint64_t value) { return Extended::FromInteger(value); }
  static Value FromInteger(std::int32_t value) { return Extended::FromInteger(value); }

  static Value OneHundredth() { return Extended(kOneHundredth); }
  // The index goes straight into the table, so the caller must keep it within the table's length;
  // the same holds for the medium and large tables below.
  static Value SmallPowerOfTen(unsigned i) {
    return Extended::FromFactor(kSmallPowerOfTenFactors[i]);
  }
  static Value MediumPowerOfTen(unsigned i) {
    return Extended::FromFactor(kMediumPowerOfTenFactors[i]);
  }
  static Value LargePowerOfTen(unsigned i) {
    return Extended::FromFactor(kLargePowerOfTenFactors[i]);
  }

  static bool IsInfinity(const Value &value) { return value.IsInfinity(); }
  static Value Magnitude(const Value &value) { return value.Magnitude(); }
  static ExtendedFields Fields(const Value &value) { return value.Fields(); }

  static float ToSingle(const Value &value) { return value.ToSingle(); }
  static double ToDouble(const Value &value) { return value.ToDouble(); }
  static std::int32_t ToInt32Truncated(const Value &value) { return value.ToInt32Truncated(); }
  static std::int64_t ToInt64Rounded(const Value &value) { return value.ToInt64Rounded(); }

  // Emulated operations are ordinary calls: nothing moves them past a look at the status.
  template <class Number> static Number Settled(Number value) { return value; }
  // FaultScope calls ClearReportedFaults on entry and on exit, and the steps call
  // ThrowOnReportedFault after each operation whose fault must become an error.
  static void ThrowOnReportedFault() { emulated::ThrowOnReportedFault(); }
  static void ClearReportedFaults() noexcept { emulated::ClearReportedFaults(); }

  // Values cross calc/charge_time.h as their fields.
  static Value FromInterface(const ExtendedFields &fields) { return Extended(fields); }
  // ToInterface gives the fields of a computed Extended, while the two identities below hand the
  // caller's fields back untouched, encodings the x87 refuses included.
  static ExtendedFields ToInterface(const Value &value) { return value.Fields(); }
  static ExtendedFields InterfaceFields(const ExtendedFields &fields) { return fields; }
  static ExtendedFields InterfaceValue(const ExtendedFields &fields) { return fields; }
};

// Checked here, so a missing or mismatched member fails in this header and not at an instantiation
// in charge_time_templates.h.
static_assert(ChargeTimeArithmetic<EmulatedArithmetic>);

} // namespace calc::emulated
