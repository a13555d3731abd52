#include "calc/float_environment.h"

namespace calc {

namespace {
// Every x87 fault masked, 64-bit significand, round to nearest; the x86-64 start-up value.
constexpr std::uint16_t kStartupX87ControlWord = 0x037F;
// Every SSE fault masked, round to nearest, subnormals kept (no flush to zero).
constexpr std::uint32_t kStartupMxcsr = 0x1F80;
} // namespace

void ResetFloatingPointState() noexcept {
  asm volatile("fnclex\n\tfldcw %0" : : "m"(kStartupX87ControlWord) : "memory");
#if defined(__SSE__)
  asm volatile("ldmxcsr %0" : : "m"(kStartupMxcsr) : "memory");
#endif
}

FloatingPointControls CurrentFloatingPointControls() noexcept {
  std::uint16_t x87Control;
  std::uint32_t mxcsr = 0; // none without SSE
  asm volatile("fnstcw %0" : "=m"(x87Control) : : "memory");
#if defined(__SSE__)
  asm volatile("stmxcsr %0" : "=m"(mxcsr) : : "memory");
#endif
  return {x87Control, mxcsr & ~static_cast<std::uint32_t>(kEveryFlag)};
}

} // namespace calc
