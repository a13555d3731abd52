#pragma once

// The floating-point state the arithmetic relies on, and cheap access to its status flags.
//
// The hardware keeps every fault masked: a fault only raises its status flag, and the
// arithmetic tests the flags after each step that can fault (see fault_check.h). Flags use
// the <cfenv> bit values; on x86-64 those are the x87 and SSE status bits themselves.
//
// With the emulation of the x87 (CHARGE_ARITHMETIC_EMULATED, see charge_time.h), the x87's
// flags and control word are those the emulation holds: its control word is always the
// start-up one, and its flags are those of the reported faults. The machine's own unit
// (SSE on x86-64, the FPCR and FPSR on arm64) still runs the double arithmetic and is set,
// read and cleared beside them.

#include <cfenv>
#include <cstdint>

namespace calc {

// The x87 denormal-operand flag, which <cfenv> has no name for. Elsewhere no flag stands
// for it, and the bit above the <cfenv> flags keeps its place.
#if defined(__x86_64__) || defined(__i386__)
inline constexpr int kDenormalOperandFlag = 0x02;
#else
inline constexpr int kDenormalOperandFlag = (FE_ALL_EXCEPT << 1) & ~FE_ALL_EXCEPT;
#endif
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
#if defined(CHARGE_ARITHMETIC_EMULATED)

int RaisedX87Flags() noexcept;
int RaisedFloatingPointFlags() noexcept;
void ClearFloatingPointFlags() noexcept;

#elif (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))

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

// 32-bit x86 without SSE (Debian's i386 baseline) runs its double arithmetic on the x87
// too, and has no MXCSR to read.
inline int RaisedFloatingPointFlags() noexcept {
#if defined(__SSE__)
  std::uint32_t mxcsr;
  asm volatile("stmxcsr %0" : "=m"(mxcsr) : : "memory");
  return RaisedX87Flags() | static_cast<int>(mxcsr & static_cast<unsigned>(kEveryFlag));
#else
  return RaisedX87Flags();
#endif
}

inline void ClearFloatingPointFlags() noexcept {
  // fnclex waits for the x87 to finish, so it runs only when there is a flag to clear.
  std::uint16_t x87Status;
  asm volatile("fnstsw %0" : "=m"(x87Status) : : "memory");
  if ((x87Status & kX87StatusFlags) != 0) {
    asm volatile("fnclex" : : : "memory");
  }
#if defined(__SSE__)
  std::uint32_t mxcsr;
  asm volatile("stmxcsr %0" : "=m"(mxcsr) : : "memory");
  if ((mxcsr & static_cast<unsigned>(kEveryFlag)) != 0) {
    mxcsr &= ~static_cast<std::uint32_t>(kEveryFlag);
    asm volatile("ldmxcsr %0" : : "m"(mxcsr) : "memory");
  }
#endif
}

#else
#error "the x87 arithmetic needs x86 and GCC or Clang; other builds use the emulation"
#endif

} // namespace calc
