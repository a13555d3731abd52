#pragma once

// The floating-point state the arithmetic relies on, and cheap access to its status flags.
//
// The hardware keeps every fault masked: a fault only raises its status flag, and the
// arithmetic tests the flags after each step that can fault (see fault_check.h). Flags use
// the <cfenv> bit values; on x86-64 those are the x87 and SSE status bits themselves.

#include <cfenv>
#include <cstdint>

namespace calc {

// The x87 denormal-operand flag, which <cfenv> has no name for.
inline constexpr int kDenormalOperandFlag = 0x02;
inline constexpr int kEveryFlag = FE_ALL_EXCEPT | kDenormalOperandFlag;

// The faults that become errors; the other flags (underflow, inexact, denormal operand) are
// silent and may stay raised after a call.
inline constexpr int kReportedFaultFlags = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

// The start-up setting: round to nearest, 64-bit significand for x87 extended, every fault
// masked, every status flag cleared. Called at start-up and before an error is shown.
void ResetFloatingPointState() noexcept;

// The control settings (rounding, precision, masks), to check that a call left them alone.
struct FloatingPointControls {
  std::uint16_t x87ControlWord;
  std::uint32_t sseControl; // MXCSR without its status flags
  friend bool operator==(const FloatingPointControls &, const FloatingPointControls &) = default;
};
FloatingPointControls CurrentFloatingPointControls() noexcept;

// RaisedFloatingPointFlags(): the status flags raised so far, x87 and SSE together, as
// FE_* bits plus kDenormalOperandFlag. RaisedX87Flags(): the same for the x87 alone.
// ClearFloatingPointFlags(): clears every status flag, x87 and SSE; leaves rounding,
// precision and masks alone.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))

// The x87 status word's flags, with its stack-fault and error-summary bits.
inline constexpr unsigned kX87StatusFlags = 0xFF;

static_assert(FE_INVALID == 0x01 && FE_DIVBYZERO == 0x04 && FE_OVERFLOW == 0x08 &&
                  FE_UNDERFLOW == 0x10 && FE_INEXACT == 0x20,
              "the FE_* bits are expected to be the x87/SSE status bits");

// The <cfenv> calls save and reload the whole x87 environment; these touch only the flags.

// The x87 status flags alone, the ones long double arithmetic raises.
inline int RaisedX87Flags() noexcept {
  std::uint16_t x87Status;
  asm volatile("fnstsw %0" : "=m"(x87Status) : : "memory");
  return x87Status & kEveryFlag;
}

inline int RaisedFloatingPointFlags() noexcept {
  std::uint32_t mxcsr;
  asm volatile("stmxcsr %0" : "=m"(mxcsr) : : "memory");
  return RaisedX87Flags() | static_cast<int>(mxcsr & static_cast<unsigned>(kEveryFlag));
}

inline void ClearFloatingPointFlags() noexcept {
  // fnclex waits for the x87 to finish and costs far more than a look at the flags.
  std::uint16_t x87Status;
  asm volatile("fnstsw %0" : "=m"(x87Status) : : "memory");
  if ((x87Status & kX87StatusFlags) != 0) {
    asm volatile("fnclex" : : : "memory");
  }
  std::uint32_t mxcsr;
  asm volatile("stmxcsr %0" : "=m"(mxcsr) : : "memory");
  if ((mxcsr & static_cast<unsigned>(kEveryFlag)) != 0) {
    mxcsr &= ~static_cast<std::uint32_t>(kEveryFlag);
    asm volatile("ldmxcsr %0" : : "m"(mxcsr) : "memory");
  }
}

#else

inline int RaisedX87Flags() noexcept { return std::fetestexcept(FE_ALL_EXCEPT); }
inline int RaisedFloatingPointFlags() noexcept { return std::fetestexcept(FE_ALL_EXCEPT); }
inline void ClearFloatingPointFlags() noexcept { std::feclearexcept(FE_ALL_EXCEPT); }

#endif

} // namespace calc
