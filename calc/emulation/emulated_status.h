#pragma once

// The part of the x87's state the emulation holds: its control word, which never changes
// (every fault masked, 64-bit significand, round to nearest), and the status flags of the
// reported faults, per thread as the hardware's are. The flags use the <cfenv> bit values
// of the machine the emulation runs on. The silent flags (inexact, underflow, denormal
// operand) are not kept: no step reads them.

#include <cfenv>
#include <cstdint>

namespace calc::emulated {

inline constexpr std::uint16_t kControlWord = 0x037F;
inline constexpr int kReportedFaults = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

int RaisedFaults() noexcept;
void RaiseFaults(int faults) noexcept;
void ClearFaults() noexcept;

// Throws the error of a reported fault raised since the flags were last cleared, in the
// x87's order of precedence, and clears the flags as it does.
void ThrowOnReportedFault();

// What each public function does around its steps with the emulation, on entry and on the
// way out: the emulated flags are cleared, and the machine's own flags (raised by the double
// arithmetic around the emulation, or before the call) when a reported fault is raised
// among them, so that no call leaves one behind.
void ClearReportedFaults() noexcept;

} // namespace calc::emulated
