/*
 * Runs the calculation's steps on emulated Extended values. Parsing accumulates the digits into
 * one integer, then scales it by a power of ten split into small, medium and large factors.
 * Narrowing and division check the emulated status right after the operation whose fault must
 * become an error. Formatting takes its form from the raw fields and its digits from scaled,
 * rounded conversions of the magnitude.
 */
#include "calc/emulation/emulated_steps.h"

#include "calc/arithmetic_constants.h"
#include "calc/emulation/emulated_status.h"
#include "calc/number_syntax.h"
#include "calc/number_text_layout.h"
#include "calc/power_of_ten_factors.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace calc::emulated::steps {
namespace {

// 0.01 rounded to nearest extended, as calc::kOneHundredth.
constexpr ExtendedFields kOneHundredthFields{0xA3D70A3D70A3D70A, 0x3FF8, false};

// value x 10^exponent in the three steps of calc/powers_of_ten.h, with the same factors.
Extended ScaleByPowerOfTen(Extended value, int exponent) {
  // For example, an exponent of −1000 splits into 8 + 15×32 + 1×512, so it divides by the small
  // factor 8, the medium factor 15 and the large factor 1.
  const auto magnitude = static_cast<unsigned>(std::abs(exponent));
  const PowerOfTenFactor &small = kSmallPowerOfTenFactors[magnitude % 32];
  const unsigned medium = (magnitude / 32) % 16;
  const unsigned large = magnitude / 512;
  const auto apply = [&value, exponent](const PowerOfTenFactor &factor) {
    const Extended power = Extended::FromFactor(factor);
    // A negative exponent divides by the positive power rather than multiplying by a reciprocal,
    // so each step rounds only once.
    value = exponent >= 0 ? value * power : value / power;
  };
  apply(small);
  if (medium != 0) {
    apply(kMediumPowerOfTenFactors[medium]);
  }
  if (large != 0) {
    apply(kLargePowerOfTenFactors[large]);
  }
  return value;
}

// value x 10 + digit, each rounded to extended; exact as an integer while below 2^64.
class DigitAccumulator {
public:
  void Add(std::string_view digits) {
    for (const char c : digits) {
      // ReadNumberSyntax supplies only the characters '0' to '9' here.
      Add(static_cast<unsigned>(c - '0'));
    }
  }

  Extended Value() const { return exact_ ? Extended::FromInteger(integer_) : rounded_; }

private:
  void Add(unsigned digit) {
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    if (exact_) {
      // This keeps integer × 10 + digit within the 64-bit range: with digit 5 the bound is
      // 1844674407370955161, and 1844674407370955161 × 10 + 5 equals the maximum exactly.
      if (integer_ <= (kMax - digit) / 10) {
        integer_ = integer_ * 10 + digit;
        return;
      }
      // From here on every further digit costs an extended multiply and an add, each rounded.
      exact_ = false;
      rounded_ = Extended::FromInteger(integer_);
    }
    rounded_ = rounded_ * Extended::FromInteger(std::uint64_t{10});
    rounded_ = rounded_ + Extended::FromInteger(std::uint64_t{digit});
  }

  bool exact_ = true;
  std::uint64_t integer_ = 0;
  Extended rounded_;
};

} // namespace

Extended ParseNumberText(std::string_view text, char decimalSeparator) {
  const NumberSyntax syntax = ReadNumberSyntax(text, decimalSeparator);
  DigitAccumulator digits;
  digits.Add(syntax.integerDigits);
  digits.Add(syntax.fractionDigits);

  Extended magnitude = digits.Value();
  // Only a very long run of digits can reach infinity here.
  if (magnitude.IsInfinity()) {
    FailNumberText(text);
  }
  const std::int64_t decimalExponent = syntax.DecimalExponent();
  // Scaling is skipped for such small exponents and the magnitude becomes zero, but the sign is
  // still applied below.
  if (decimalExponent <= -kPowerOfTenLimit) {
    magnitude = Extended();
  } else if (decimalExponent != 0) {
    magnitude = ScaleByPowerOfTen(magnitude, static_cast<int>(decimalExponent));
    // An overflow in scaling becomes an EConvertError for the text, while underflow to zero stays
    // silent.
    if (magnitude.IsInfinity()) {
      FailNumberText(text);
    }
  }
  return syntax.negative ? magnitude.Negated() : magnitude;
}

float NarrowToSingle(const Extended &value) {
  const float narrowed = value.ToSingle();
  // The status is read only after the rounding, so an overflow in ToSingle is thrown and no
  // narrowed value escapes.
  ThrowOnReportedFault();
  return narrowed;
}

Extended ChargeHours(float capacity, float current) {
  const Extended quotient = Extended::FromSingle(capacity) / Extended::FromSingle(current);
  // Checked before the multiplication, so a zero current throws at the division; for 0/0 the
  // invalid operation takes precedence over division by zero.
  ThrowOnReportedFault();
  // As on the x87 path, the product of a finite quotient cannot overflow.
  return quotient * Extended::FromDouble(kChargeFactor);
}

HoursMinutes SplitHoursMinutes(double hours) {
  double whole = hours;
  double fraction = 0.0;
  if (std::isfinite(hours)) {
    whole = std::trunc(hours); // -0 for -1 < hours < 0
    fraction = hours - whole;  // exact, with the sign of hours
  }
  const std::int32_t hundredths =
      (Extended::FromDouble(fraction) * Extended::FromSingle(kOneHundred)).ToInt32Truncated();

  const Extended oneHundredth(kOneHundredthFields);
  // The four rounded products match the x87 path's: 16 hundredths give 9.6 and ceil makes 10
  // minutes, while 15 give 9.
  Extended minutes = Extended::FromInteger(hundredths) * oneHundredth;
  minutes = minutes * Extended::FromSingle(kOneHundred);
  minutes = minutes * Extended::FromSingle(kSixty);
  minutes = minutes * oneHundredth;
  return {whole, std::ceil(minutes.ToDouble())};
}

std::string FormatNumberText(const ExtendedFields &fields, char decimalSeparator) {
  // As on the x87 path, the text's form comes from the value's bits, and only the digits
  // from arithmetic on it, which an unsupported encoding turns into an invalid operation.
  std::string special = TextWithoutDigits(fields);
  if (!special.empty()) {
    return special;
  }
  // The sign is left to fields.negative when the text is laid out.
  const Extended magnitude = Extended(fields).Magnitude();
  const Decimal decimal = ToDecimal(
      fields.BinaryExponent(),
      [&magnitude](int exponent) {
        // ToDecimal supplies the decimal exponent; this scales by 10^(18 − exponent) and rounds to
        // a 64-bit integer, so 6 at exponent 0 becomes 6 × 10^18.
        return static_cast<std::uint64_t>(
            ScaleByPowerOfTen(magnitude, 18 - exponent).ToInt64Rounded());
      },
      [](std::uint64_t scaled) {
        // One digit is dropped by dividing by ten in extended precision and rounding the quotient
        // to an integer.
        const Extended tenth =
            Extended::FromInteger(scaled) / Extended::FromInteger(std::uint64_t{10});
        return static_cast<std::uint64_t>(tenth.ToInt64Rounded());
      });
  return LayOutNumberText(decimal, fields.negative, decimalSeparator);
}

} // namespace calc::emulated::steps
