// The functions of calc/charge_time.h on the emulation of the x87: the same digits, the same
// errors at the same steps and the same fault bookkeeping around each call, on the emulated
// status. Extended values cross the interface as the fields of their 80-bit format, so no
// caller needs an x87 long double.

#include "calc/charge_time_templates.h"
#include "calc/emulation/emulated_arithmetic.h"

namespace calc {

using emulated::EmulatedArithmetic;

template ExtendedFields FieldsOf<EmulatedArithmetic>(ExtendedFields value);
template ExtendedFields ExtendedValueOf<EmulatedArithmetic>(const ExtendedFields &fields);
template ExtendedFields ParseNumberText<EmulatedArithmetic>(std::string_view text,
                                                            char decimalSeparator);
template float NarrowToSingle<EmulatedArithmetic>(ExtendedFields value);
template ExtendedFields ChargeHours<EmulatedArithmetic>(float capacity, float current);
template HoursMinutes SplitHoursMinutes<EmulatedArithmetic>(double hours);
template std::string FormatNumberText<EmulatedArithmetic>(ExtendedFields value,
                                                          char decimalSeparator);
template ChargeTimeTexts ComputeChargeTime<EmulatedArithmetic>(std::string_view capacityText,
                                                               std::string_view currentText,
                                                               char decimalSeparator);

} // namespace calc
