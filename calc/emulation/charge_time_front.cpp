// calc/charge_time.h in a build that computes with the emulation. The emulation keeps its
// own fault flags; the machine's own flags (raised by the double arithmetic around it, or
// before the call) are treated as the x87 path treats the SSE unit's: a reported fault
// raised on entry or on the way out is cleared, so no call leaves one behind.

#include "calc/charge_time.h"
#include "calc/emulation/emulated_charge_time.h"
#include "calc/float_environment.h"

#include <cfenv>

namespace calc {
namespace {

void ClearIfNativeReportedFault() noexcept {
  if (std::fetestexcept(kReportedFaultFlags) != 0) [[unlikely]] {
    std::feclearexcept(FE_ALL_EXCEPT);
  }
}

class NativeFaultScope {
public:
  NativeFaultScope() noexcept { ClearIfNativeReportedFault(); }
  ~NativeFaultScope() { ClearIfNativeReportedFault(); }
  NativeFaultScope(const NativeFaultScope &) = delete;
  NativeFaultScope &operator=(const NativeFaultScope &) = delete;
};

} // namespace

ExtendedFields ParseNumberText(std::string_view text, char decimalSeparator) {
  const NativeFaultScope scope;
  return emulated::ParseNumberText(text, decimalSeparator);
}

float NarrowToSingle(ExtendedFields value) {
  const NativeFaultScope scope;
  return emulated::NarrowToSingle(value);
}

ExtendedFields ChargeHours(float capacity, float current) {
  const NativeFaultScope scope;
  return emulated::ChargeHours(capacity, current);
}

std::string FormatNumberText(ExtendedFields value, char decimalSeparator) {
  const NativeFaultScope scope;
  return emulated::FormatNumberText(value, decimalSeparator);
}

HoursMinutes SplitHoursMinutes(double hours) {
  const NativeFaultScope scope;
  return emulated::SplitHoursMinutes(hours);
}

ChargeTimeTexts ComputeChargeTime(std::string_view capacityText, std::string_view currentText,
                                  char decimalSeparator) {
  const NativeFaultScope scope;
  return emulated::ComputeChargeTime(capacityText, currentText, decimalSeparator);
}

} // namespace calc
