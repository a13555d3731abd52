#include "calc/calculation_steps.h"
#include "calc/number_text_layout.h"
#include "calc/powers_of_ten.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace calc::steps {
namespace {

// Rounds 0 <= x < 2^63 to an integer, to nearest with ties to even (the rounding a call
// expects). Scaled values stay below 2^63 (see ToDecimal), so the conversion never finds
// one out of its range, which would be an invalid operation.
std::uint64_t RoundToInteger(long double x) { return static_cast<std::uint64_t>(std::llrint(x)); }

ExtendedFields FieldsOf(long double value) {
  std::uint64_t significand = 0;
  std::uint16_t signAndExponent = 0;
  std::memcpy(&significand, &value, sizeof significand);
  std::memcpy(&signAndExponent, reinterpret_cast<const char *>(&value) + sizeof significand,
              sizeof signAndExponent);
  return {significand, signAndExponent & 0x7FFF, (signAndExponent & 0x8000) != 0};
}

} // namespace

std::string FormatNumberText(long double value, char decimalSeparator) {
  const ExtendedFields fields = FieldsOf(value);
  std::string special = TextWithoutDigits(fields);
  if (!special.empty()) {
    return special;
  }
  const long double magnitude = std::fabs(value);
  const Decimal decimal = ToDecimal(
      fields.BinaryExponent(),
      [magnitude](int exponent) {
        return RoundToInteger(ScaleByPowerOfTen(magnitude, 18 - exponent));
      },
      [](std::uint64_t scaled) {
        return RoundToInteger(static_cast<long double>(scaled) / 10.0L);
      });
  return LayOutNumberText(decimal, fields.negative, decimalSeparator);
}

} // namespace calc::steps
