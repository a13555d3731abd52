#pragma once

// The calculation's steps, written once for both arithmetics: the x87 path computes them on
// long double (calc/x87_arithmetic.h), the emulation on its emulated extended values
// (calc/emulation/emulated_arithmetic.h). Here stands the rule itself, capacity / current x
// 1.4 in ChargeHours, and every rounding that decides a digit.
//
// The number type is held to ExtendedArithmetic (calc/extended_arithmetic.h).
//
// The steps expect no reported fault raised when they start and may leave silent ones
// (inexact, underflow, denormal) behind. The public functions clear reported faults around
// a single step; ComputeChargeTime clears them once around the whole sequence.

#include "calc/arithmetic_constants.h"
#include "calc/charge_time.h"
#include "calc/extended_arithmetic.h"
#include "calc/extended_format.h"
#include "calc/number_syntax.h"
#include "calc/number_text_layout.h"
#include "calc/power_of_ten_factors.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

namespace calc::steps {

// value x 10^exponent in three steps: 10^(|k| mod 32), then 10^(32 x ((|k| div 32) mod
// 16)), then 10^(512 x (|k| div 512)), each multiplied for k > 0 and divided for k < 0,
// each product or quotient rounded to extended. The result is not always the correctly
// rounded one, and the digits shown depend on exactly this sequence. |exponent| <
// kPowerOfTenLimit.
template <ExtendedArithmetic Arithmetic>
typename Arithmetic::Value ScaleByPowerOfTen(typename Arithmetic::Value value, int exponent) {
  const auto magnitude = static_cast<unsigned>(std::abs(exponent));
  const unsigned medium = (magnitude / 32) % 16;
  const unsigned large = magnitude / 512;
  const auto apply = [&value, exponent](const typename Arithmetic::Value &power) {
    value = exponent >= 0 ? value * power : value / power;
  };
  apply(Arithmetic::SmallPowerOfTen(magnitude % 32));
  if (medium != 0) {
    apply(Arithmetic::MediumPowerOfTen(medium));
  }
  if (large != 0) {
    apply(Arithmetic::LargePowerOfTen(large));
  }
  return value;
}

// Accumulates the digits as value x 10 + digit, each operation rounded to extended.
// Integers below 2^64 are exact in extended, so while the value fits in 64 bits an integer
// gives the same result, and only longer digit runs pay for extended arithmetic.
template <ExtendedArithmetic Arithmetic> class DigitAccumulator {
public:
  using Value = typename Arithmetic::Value;

  void Add(std::string_view digits) {
    for (const char c : digits) {
      Add(static_cast<unsigned>(c - '0'));
    }
  }

  Value Result() const { return exact_ ? Arithmetic::FromInteger(integer_) : rounded_; }

private:
  void Add(unsigned digit) {
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    if (exact_) {
      if (integer_ <= (kMax - digit) / 10) {
        integer_ = integer_ * 10 + digit;
        return;
      }
      exact_ = false;
      rounded_ = Arithmetic::FromInteger(integer_);
    }
    rounded_ = rounded_ * Arithmetic::FromInteger(std::uint64_t{10});
    rounded_ = rounded_ + Arithmetic::FromInteger(std::uint64_t{digit});
  }

  bool exact_ = true;
  std::uint64_t integer_ = 0;
  Value rounded_{};
};

template <ExtendedArithmetic Arithmetic>
typename Arithmetic::Value ParseNumberText(std::string_view text, char decimalSeparator) {
  const NumberSyntax syntax = ReadNumberSyntax(text, decimalSeparator);
  DigitAccumulator<Arithmetic> digits;
  digits.Add(syntax.integerDigits);
  digits.Add(syntax.fractionDigits);

  // Once infinite, the value stays infinite through the remaining steps, so one look at
  // the end finds an overflow at any of them.
  typename Arithmetic::Value magnitude = digits.Result();
  if (Arithmetic::IsInfinity(magnitude)) {
    FailNumberText(text);
  }
  const std::int64_t decimalExponent = syntax.DecimalExponent();
  if (decimalExponent <= -kPowerOfTenLimit) {
    magnitude = typename Arithmetic::Value{};
  } else if (decimalExponent != 0) {
    // The exponent takes at most four digits, so decimalExponent < 5000 here.
    magnitude = ScaleByPowerOfTen<Arithmetic>(magnitude, static_cast<int>(decimalExponent));
    if (Arithmetic::IsInfinity(magnitude)) {
      FailNumberText(text);
    }
  }
  return syntax.negative ? -magnitude : magnitude;
}

template <ExtendedArithmetic Arithmetic>
float NarrowToSingle(const typename Arithmetic::Value &value) {
  const float narrowed = Arithmetic::Settled(Arithmetic::ToSingle(value));
  Arithmetic::ThrowOnReportedFault();
  return narrowed;
}

// The rule: capacity / current x 1.4 hours, the quotient rounded to extended, then its
// product with the double nearest 1.4 (kChargeFactor) rounded to extended.
template <ExtendedArithmetic Arithmetic>
typename Arithmetic::Value ChargeHours(float capacity, float current) {
  const auto quotient =
      Arithmetic::Settled(Arithmetic::FromSingle(capacity) / Arithmetic::FromSingle(current));
  Arithmetic::ThrowOnReportedFault();
  // The operands were singles, so a finite quotient lies within about 1e-84 ... 1e84:
  // this product cannot overflow, nor can the caller's store into a double.
  return quotient * Arithmetic::FromDouble(kChargeFactor);
}

template <ExtendedArithmetic Arithmetic> HoursMinutes SplitHoursMinutes(double hours) {
  double whole = hours;
  double fraction = 0.0;
  if (std::isfinite(hours)) {
    whole = std::trunc(hours); // -0 for -1 < hours < 0
    fraction = hours - whole;  // exact, with the sign of hours
  }
  // |fraction| < 1, so the hundredths lie in -99...99.
  const std::int32_t hundredths = Arithmetic::ToInt32Truncated(Arithmetic::FromDouble(fraction) *
                                                               Arithmetic::FromSingle(kOneHundred));

  // Back to hours, to hundredths, to minutes: four products, each rounded to extended.
  // For every hundredths value the result comes out as exactly ceil(3 x hundredths / 5).
  const auto oneHundredth = Arithmetic::OneHundredth();
  auto minutes = Arithmetic::FromInteger(hundredths) * oneHundredth;
  minutes = minutes * Arithmetic::FromSingle(kOneHundred);
  minutes = minutes * Arithmetic::FromSingle(kSixty);
  minutes = minutes * oneHundredth;
  return {whole, std::ceil(Arithmetic::ToDouble(minutes))};
}

// fields are value's (an unsupported encoding's fields, where the value is a NaN): the
// text's form comes from them, and only the digits from arithmetic on the value, which an
// unsupported encoding turns into an invalid operation.
template <ExtendedArithmetic Arithmetic>
std::string FormatNumberText(const ExtendedFields &fields, const typename Arithmetic::Value &value,
                             char decimalSeparator) {
  std::string special = TextWithoutDigits(fields);
  if (!special.empty()) {
    return special;
  }
  const auto magnitude = Arithmetic::Magnitude(value);
  // Scaled values stay below 2^63 (see ToDecimal), so the integer stores never find one
  // out of their range, which would be an invalid operation.
  const Decimal decimal = ToDecimal(
      fields.BinaryExponent(),
      [&magnitude](int exponent) {
        return static_cast<std::uint64_t>(
            Arithmetic::ToInt64Rounded(ScaleByPowerOfTen<Arithmetic>(magnitude, 18 - exponent)));
      },
      [](std::uint64_t scaled) {
        return static_cast<std::uint64_t>(Arithmetic::ToInt64Rounded(
            Arithmetic::FromInteger(scaled) / Arithmetic::FromInteger(std::uint64_t{10})));
      });
  return LayOutNumberText(decimal, fields.negative, decimalSeparator);
}

template <ExtendedArithmetic Arithmetic>
std::string FormatNumberText(const typename Arithmetic::Value &value, char decimalSeparator) {
  return FormatNumberText<Arithmetic>(Arithmetic::Fields(value), value, decimalSeparator);
}

// The whole calculation: the current is read and narrowed first, then the capacity, so
// the current's error is the one reported when both fail.
template <ExtendedArithmetic Arithmetic>
ChargeTimeTexts ComputeChargeTime(std::string_view capacityText, std::string_view currentText,
                                  char decimalSeparator) {
  const float current =
      NarrowToSingle<Arithmetic>(ParseNumberText<Arithmetic>(currentText, decimalSeparator));
  const float capacity =
      NarrowToSingle<Arithmetic>(ParseNumberText<Arithmetic>(capacityText, decimalSeparator));
  const double hours = Arithmetic::ToDouble(ChargeHours<Arithmetic>(capacity, current));
  const HoursMinutes split = SplitHoursMinutes<Arithmetic>(hours);
  return {FormatNumberText<Arithmetic>(Arithmetic::FromDouble(split.wholeHours), decimalSeparator),
          FormatNumberText<Arithmetic>(Arithmetic::FromDouble(split.minutes), decimalSeparator)};
}

} // namespace calc::steps
