// The functions of calc/charge_time.h on the x87.

#include "calc/charge_time_templates.h"
#include "calc/x87_arithmetic.h"

namespace calc {

// These explicit instantiations use X87Arithmetic, whose ExtendedValueOn is long double, so
// extended values cross charge_time.h as the x87's own long double; callers that see only the
// declarations in charge_time.h link against these definitions.
template ExtendedFields FieldsOf<X87Arithmetic>(long double value);
template long double ExtendedValueOf<X87Arithmetic>(const ExtendedFields &fields);
template long double ParseNumberText<X87Arithmetic>(std::string_view text, char decimalSeparator);
template float NarrowToSingle<X87Arithmetic>(long double value);
template long double ChargeHours<X87Arithmetic>(float capacity, float current);
// Takes and returns only doubles, so it has the same signature on both paths.
template HoursMinutes SplitHoursMinutes<X87Arithmetic>(double hours);
template std::string FormatNumberText<X87Arithmetic>(long double value, char decimalSeparator);
template ChargeTimeTexts ComputeChargeTime<X87Arithmetic>(std::string_view capacityText,
                                                          std::string_view currentText,
                                                          char decimalSeparator);

} // namespace calc
