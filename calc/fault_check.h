#pragma once

// How a calculation turns floating-point faults into errors without trapping: faults
// raised before a call are cleared, each step that can fault is followed by a look at the
// flags, a reported fault becomes its error kind, and the call clears the flags when it
// ends with a reported fault raised. It does not clear them otherwise: every calculation
// raises the inexact flag, and clearing it each time would be work for nothing.
//
// Optimising compilers do not treat the status flags as data, so they may move an
// operation to after the look at the flags, or before the clearing. Settled() pins a value
// in place: the operation that produces it is finished where Settled() stands, and what
// uses the result comes after it.

#include "calc/errors.h"
#include "calc/float_environment.h"

#include <type_traits>

namespace calc::detail {

template <class Number> [[nodiscard]] inline Number Settled(Number value) noexcept {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
  if constexpr (std::is_same_v<Number, long double>) {
    asm volatile("" : "+t"(value)); // in the x87 top register
  } else if constexpr (std::is_floating_point_v<Number>) {
    asm volatile("" : "+x"(value)); // in an SSE register
  } else {
    asm volatile("" : "+m"(value));
  }
#else
  volatile Number pinned = value;
  value = pinned;
#endif
  return value;
}

// Invalid operation, division by zero and overflow are reported; underflow, inexact result
// and denormal operand are silent. Throws the error of a reported fault raised since the
// flags were last cleared, in the x87's order of precedence. Every step checked this way is
// an x87 operation, so only the x87 flags are read.
inline void ThrowOnReportedFault() {
  const int raised = RaisedX87Flags();
  if ((raised & kReportedFaultFlags) == 0) [[likely]] {
    return;
  }
  ClearFloatingPointFlags();
  if ((raised & FE_INVALID) != 0) {
    throw EInvalidOp();
  }
  if ((raised & FE_DIVBYZERO) != 0) {
    throw EZeroDivide();
  }
  throw EOverflow();
}

// Clears the flags when a reported fault is raised in the x87: on a call's entry, so that a
// check sees only the call's own faults, and on the way out, by return or by error, so that
// the call leaves none raised (FaultScope, calc/charge_time_templates.h). Silent flags stay:
// no check looks at them. Only the x87 is looked at, since no SSE step of the arithmetic can
// raise a reported fault.
inline void ClearIfReportedFault() noexcept {
  if ((RaisedX87Flags() & kReportedFaultFlags) != 0) [[unlikely]] {
    ClearFloatingPointFlags();
  }
}

} // namespace calc::detail
