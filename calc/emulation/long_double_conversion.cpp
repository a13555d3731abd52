// The bridge's conversions where long double is not the x87 format (IEEE quadruple on
// arm64, or double elsewhere): into the extended format rounded as an x87 operation rounds
// its result, and back exactly where long double is the quadruple, which holds every
// extended value (rounded to nearest where it is double).

#include "calc/emulation/extended.h"
#include "calc/emulation/long_double_bridge.h"

#include <limits>

namespace calc::bridge {

ExtendedFields FieldsOf(long double value) {
  mpfr_t exact;
  mpfr_init2(exact, std::numeric_limits<long double>::digits);
  mpfr_set_ld(exact, value, MPFR_RNDN);
  const ExtendedFields fields = emulated::Extended::RoundedFrom(exact).Fields();
  mpfr_clear(exact);
  return fields;
}

long double LongDoubleOf(const ExtendedFields &fields) {
  mpfr_t exact;
  mpfr_init2(exact, 64);
  emulated::Extended(fields).CopyTo(exact);
  const long double value = mpfr_get_ld(exact, MPFR_RNDN);
  mpfr_clear(exact);
  return value;
}

} // namespace calc::bridge
