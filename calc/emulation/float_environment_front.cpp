// calc/float_environment.h in a build that computes with the emulation: the x87's flags and
// control word are those the emulation holds; the machine's own floating-point unit, which
// still runs the double arithmetic, is set and cleared beside them.

#include "calc/emulation/emulated_status.h"
#include "calc/float_environment.h"

#if defined(__x86_64__)
#include <xmmintrin.h>
#endif

namespace calc {

void ResetFloatingPointState() noexcept {
  std::fesetenv(FE_DFL_ENV);
  std::feclearexcept(FE_ALL_EXCEPT);
  emulated::ClearFaults();
}

FloatingPointControls CurrentFloatingPointControls() noexcept {
#if defined(__x86_64__)
  const auto native =
      static_cast<std::uint32_t>(_mm_getcsr()) & ~static_cast<std::uint32_t>(kEveryFlag);
#elif defined(__aarch64__)
  const auto native = static_cast<std::uint32_t>(__builtin_aarch64_get_fpcr());
#else
  const auto native = static_cast<std::uint32_t>(std::fegetround());
#endif
  return {emulated::kControlWord, native};
}

int RaisedX87Flags() noexcept { return emulated::RaisedFaults(); }

int RaisedFloatingPointFlags() noexcept {
  return emulated::RaisedFaults() | std::fetestexcept(FE_ALL_EXCEPT);
}

void ClearFloatingPointFlags() noexcept {
  emulated::ClearFaults();
  std::feclearexcept(FE_ALL_EXCEPT);
}

} // namespace calc
