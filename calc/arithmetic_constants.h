#pragma once

// The constants of the charge-time formula. Their exact binary values decide digits of the
// result, so each keeps the format it is used in.

#include "calc/extended_format.h"

#include <bit>
#include <cstdint>

namespace calc {

// The double nearest to 1.4, used as a double operand: 1.3999999999999999111...
inline constexpr double kChargeFactor = std::bit_cast<double>(std::uint64_t{0x3FF6666666666666});

inline constexpr float kOneHundred = 100.0F;
inline constexpr float kSixty = 60.0F;

// 0.01 rounded to nearest extended, that is 0.0099999999999999999997967...
inline constexpr ExtendedFields kOneHundredth{0xA3D70A3D70A3D70A, 0x3FF8, false};

} // namespace calc
