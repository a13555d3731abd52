#pragma once

// How a calculation turns floating-point faults into errors without trapping: the flags
// are cleared before a call, each step that can fault is followed by a look at the flags,
// and a reported fault becomes its error kind.
//
// Optimising compilers do not treat the status flags as data, so they may move an
// operation to after the look at the flags, or before the clearing. Settled() pins a value
// in place: the operation that produces it is finished where Settled() stands, and what
// uses the result comes after it.

#include "calc/errors.h"
#include "calc/float_environment.h"

namespace calc::detail {

template <class Number>
[[nodiscard]] inline Number Settled(Number value) noexcept
{
#if defined(__GNUC__) || defined(__clang__)
    asm volatile("" : "+m"(value));
#else
    volatile Number pinned = value;
    value = pinned;
#endif
    return value;
}

// Invalid operation, division by zero and overflow are reported; underflow, inexact result
// and denormal operand are silent. Throws the error of a reported fault raised since the
// flags were last cleared, in the order of precedence the x87 gives them.
inline void ThrowOnReportedFault()
{
    const int raised = RaisedFloatingPointFlags();
    if ((raised & (FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW)) == 0) [[likely]] {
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

// Clears the flags on entry, so that a check sees only what the call itself raised, and on
// the way out, by return or by error, so that the call leaves none raised.
class FaultScope {
public:
    FaultScope() noexcept { ClearFloatingPointFlags(); }
    ~FaultScope() { ClearFloatingPointFlags(); }
    FaultScope(const FaultScope&) = delete;
    FaultScope& operator=(const FaultScope&) = delete;
};

}  // namespace calc::detail
