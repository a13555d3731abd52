#include "calc/arithmetic_constants.h"
#include "calc/calculation_steps.h"

#include <cmath>
#include <cstdint>

namespace calc::steps {

HoursMinutes SplitHoursMinutes(double hours) {
  double whole = hours;
  double fraction = 0.0;
  if (std::isfinite(hours)) {
    whole = std::trunc(hours); // -0 for -1 < hours < 0
    fraction = hours - whole;  // exact, with the sign of hours
  }
  // |fraction| < 1, so the hundredths lie in -99...99.
  const auto hundredths =
      static_cast<std::int32_t>(static_cast<long double>(fraction) * kOneHundred);

  // Back to hours, to hundredths, to minutes: four products, each rounded to extended.
  // For every hundredths value the result comes out as exactly ceil(3 x hundredths / 5).
  long double minutes = static_cast<long double>(hundredths) * kOneHundredth;
  minutes *= kOneHundred;
  minutes *= kSixty;
  minutes *= kOneHundredth;
  return {whole, std::ceil(static_cast<double>(minutes))};
}

} // namespace calc::steps
