/*
 * Holds the emulated reported faults as a per-thread bit set: operations raise bits into it,
 * ThrowOnReportedFault turns them into an error, and ClearReportedFaults resets them.
 */
#include "calc/emulation/emulated_status.h"

#include "calc/errors.h"

#include <cfenv>

namespace calc::emulated {
namespace {
thread_local int raisedFaults = 0;
} // namespace

int RaisedFaults() noexcept { return raisedFaults; }
// Other bits are masked off, so inexact and underflow are never kept.
void RaiseFaults(int faults) noexcept { raisedFaults |= faults & kReportedFaults; }
void ClearFaults() noexcept { raisedFaults = 0; }

void ClearReportedFaults() noexcept {
  raisedFaults = 0;
  if (std::fetestexcept(kReportedFaults) != 0) [[unlikely]] {
    std::feclearexcept(FE_ALL_EXCEPT);
  }
}

void ThrowOnReportedFault() {
  const int raised = raisedFaults;
  if (raised == 0) [[likely]] {
    return;
  }
  raisedFaults = 0;
  if ((raised & FE_INVALID) != 0) {
    throw EInvalidOp();
  }
  if ((raised & FE_DIVBYZERO) != 0) {
    throw EZeroDivide();
  }
  // Reached only when overflow is raised without invalid or division by zero.
  throw EOverflow();
}

} // namespace calc::emulated
