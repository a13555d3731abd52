#pragma once

// What a number type supplies to the calculation's steps (calc/calculation_steps.h) and to
// the functions of calc/charge_time.h around them (calc/charge_time_templates.h): the x87
// path's X87Arithmetic (calc/x87_arithmetic.h) and the emulation's EmulatedArithmetic
// (calc/emulation/emulated_arithmetic.h). The compiler holds each to it; what it cannot
// check, the roundings, is said beside each requirement.

#include "calc/charge_time.h"
#include "calc/extended_format.h"

#include <concepts>
#include <cstdint>

namespace calc {

template <class Arithmetic>
concept ExtendedArithmetic = std::semiregular<typename Arithmetic::Value> &&
    requires(const typename Arithmetic::Value &a, const typename Arithmetic::Value &b, float single,
             double wide, std::uint64_t unsignedInteger, std::int32_t integer, unsigned index) {
  // An extended value: +, * and / each rounded once to extended, unary - exact.
  requires std::same_as<decltype(a + b), typename Arithmetic::Value>;
  requires std::same_as<decltype(a * b), typename Arithmetic::Value>;
  requires std::same_as<decltype(a / b), typename Arithmetic::Value>;
  requires std::same_as<decltype(-a), typename Arithmetic::Value>;

  // Exact loads.
  { Arithmetic::FromSingle(single) } -> std::same_as<typename Arithmetic::Value>;
  { Arithmetic::FromDouble(wide) } -> std::same_as<typename Arithmetic::Value>;
  { Arithmetic::FromInteger(unsignedInteger) } -> std::same_as<typename Arithmetic::Value>;
  { Arithmetic::FromInteger(integer) } -> std::same_as<typename Arithmetic::Value>;

  // The constants: 0.01 rounded to nearest extended (calc/arithmetic_constants.h), and
  // the factors of calc/power_of_ten_factors.h by their index in each table.
  { Arithmetic::OneHundredth() } -> std::same_as<typename Arithmetic::Value>;
  { Arithmetic::SmallPowerOfTen(index) } -> std::same_as<typename Arithmetic::Value>;
  { Arithmetic::MediumPowerOfTen(index) } -> std::same_as<typename Arithmetic::Value>;
  { Arithmetic::LargePowerOfTen(index) } -> std::same_as<typename Arithmetic::Value>;

  { Arithmetic::IsInfinity(a) } -> std::same_as<bool>;
  { Arithmetic::Magnitude(a) } -> std::same_as<typename Arithmetic::Value>; // exact
  { Arithmetic::Fields(a) } -> std::same_as<ExtendedFields>;

  // Stores, rounded to nearest even; the integer stores truncated or rounded to nearest
  // even, out of range an invalid operation.
  { Arithmetic::ToSingle(a) } -> std::same_as<float>;
  { Arithmetic::ToDouble(a) } -> std::same_as<double>;
  { Arithmetic::ToInt32Truncated(a) } -> std::same_as<std::int32_t>;
  { Arithmetic::ToInt64Rounded(a) } -> std::same_as<std::int64_t>;

  // Pins the operation that produced a value before a look at the fault flags.
  { Arithmetic::Settled(a) } -> std::same_as<typename Arithmetic::Value>;
  { Arithmetic::Settled(single) } -> std::same_as<float>;
  { Arithmetic::Settled(wide) } -> std::same_as<double>;
  // Throws the error of a reported fault (invalid operation, division by zero,
  // overflow) raised so far, and clears the flags as it does.
  Arithmetic::ThrowOnReportedFault();
};

template <class Arithmetic>
concept ChargeTimeArithmetic = ExtendedArithmetic<Arithmetic> &&
    requires(const typename Arithmetic::Value &value,
             const ExtendedValueOn<Arithmetic> &interfaceValue, const ExtendedFields &fields) {
  // A value as it crosses calc/charge_time.h (ExtendedValueOn), both ways exactly, and
  // its fields, an unsupported encoding's included.
  { Arithmetic::FromInterface(interfaceValue) } -> std::same_as<typename Arithmetic::Value>;
  { Arithmetic::ToInterface(value) } -> std::same_as<ExtendedValueOn<Arithmetic>>;
  { Arithmetic::InterfaceFields(interfaceValue) } -> std::same_as<ExtendedFields>;
  { Arithmetic::InterfaceValue(fields) } -> std::same_as<ExtendedValueOn<Arithmetic>>;
  // Clears the flags when a reported fault is raised: around each public function, so
  // that its checks see only its own faults and it leaves none raised.
  requires noexcept(Arithmetic::ClearReportedFaults());
};

} // namespace calc
