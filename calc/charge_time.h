#pragma once

// The charge-time arithmetic: capacity (mAh) / current (mA) x 1.4 hours, split into whole
// hours and minutes, and the conversions between numbers and the texts the window shows.
//
// Every step runs in x87 extended precision, with the single and double roundings at fixed
// points; those decide the digits shown (1100 mAh at 250 mA gives 6 hours 9 minutes). The
// steps are written once, in calculation_steps.h. On x86-64 and 32-bit x86 the x87 computes
// them; every other processor, and x86 built with -DCHARGE_PORTABLE_ARITHMETIC=ON, computes
// the same steps with an exact emulation of the x87 (calc/emulation/), which the build
// selects by defining CHARGE_ARITHMETIC_EMULATED.
// The emulation keeps the x87's status flags and control word itself; see
// float_environment.h for what the functions below do with them.
// Faults become errors (errors.h): invalid operation (EInvalidOp), division by zero
// (EZeroDivide) and overflow (EOverflow); underflow and inexact results are silent.
// Each call leaves no reported fault's flag raised (only one the caller raised in the SSE
// unit may stay, since no SSE step here can raise one) and leaves rounding and precision as
// it found them. The silent flags (inexact, underflow, denormal operand) may stay raised
// after a call: no step reads them. A call expects round to nearest with the 64-bit
// significand (ResetFloatingPointState() in float_environment.h sets that).

#include "calc/errors.h"
#include "calc/extended_format.h"

#include <string>
#include <string_view>

namespace calc {

// The number types the functions below compute with, for each of which a path's library
// instantiates them: the x87 path's (calc/x87_arithmetic.h) and the emulation's
// (calc/emulation/emulated_arithmetic.h). A call without one uses the build's.
struct X87Arithmetic;
namespace emulated {
struct EmulatedArithmetic;
}
#if defined(CHARGE_ARITHMETIC_EMULATED)
using BuiltArithmetic = emulated::EmulatedArithmetic;
#else
using BuiltArithmetic = X87Arithmetic;
#endif

// An extended value as the functions below take and give it. On the x87 path it is the
// x87's own long double. With the emulation it is the value's fields: no long double but
// the x87's holds every extended value (armhf's is a double, ppc64el's a pair of doubles),
// so none passes through one.
template <class Arithmetic> struct ExtendedValueType { using Type = ExtendedFields; };
template <> struct ExtendedValueType<X87Arithmetic> { using Type = long double; };
template <class Arithmetic> using ExtendedValueOn = typename ExtendedValueType<Arithmetic>::Type;
using ExtendedValue = ExtendedValueOn<BuiltArithmetic>;

// Such a value's fields, and the value of given fields: exact both ways, the encodings the
// x87 refuses included.
template <class Arithmetic = BuiltArithmetic>
ExtendedFields FieldsOf(ExtendedValueOn<Arithmetic> value);
template <class Arithmetic = BuiltArithmetic>
ExtendedValueOn<Arithmetic> ExtendedValueOf(const ExtendedFields &fields);

struct HoursMinutes {
  double wholeHours, minutes;
};

struct ChargeTimeTexts {
  std::string hours, minutes;
};

// Reads a number: blanks, an optional sign, digits with at most one decimal separator (at
// least one digit or the separator), an optional exponent ("e" or "E", optional sign,
// digits taken while the exponent read so far is below 500), blanks, and nothing else.
// Throws EConvertError quoting the whole text when it does not match or its value is beyond
// the extended range.
template <class Arithmetic = BuiltArithmetic>
ExtendedValueOn<Arithmetic> ParseNumberText(std::string_view text, char decimalSeparator);

// Rounds to single precision; subnormal and zero results are silent. Throws EOverflow when
// the value lies outside the single range.
template <class Arithmetic = BuiltArithmetic>
float NarrowToSingle(ExtendedValueOn<Arithmetic> value);

// capacity / current x 1.4, in extended precision. Throws EZeroDivide when the current is
// zero and the capacity is not, EInvalidOp when both are zero.
template <class Arithmetic = BuiltArithmetic>
ExtendedValueOn<Arithmetic> ChargeHours(float capacity, float current);

// Whole hours (truncated toward zero) and minutes: the hundredths of an hour, truncated,
// times 3/5 rounded up. Minutes lie in -59...60 and never carry into the hours.
template <class Arithmetic = BuiltArithmetic> HoursMinutes SplitHoursMinutes(double hours);

// General format with 15 significant digits: a positional text for decimal exponents from
// -4 to 14 ("6", "-0.5", "0.000123"), otherwise "1.39999998178755E15"; "0" for either zero;
// "INF", "-INF" and "NAN".
template <class Arithmetic = BuiltArithmetic>
std::string FormatNumberText(ExtendedValueOn<Arithmetic> value, char decimalSeparator);

// The whole calculation from the two field texts: the current is read and narrowed first,
// then the capacity, so the current's error is the one reported when both fail. The caller
// deals with empty fields.
template <class Arithmetic = BuiltArithmetic>
ChargeTimeTexts ComputeChargeTime(std::string_view capacityText, std::string_view currentText,
                                  char decimalSeparator);

} // namespace calc
