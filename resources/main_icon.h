#pragma once
// The 32 x 32 program icon, mainicon-32.png, as plain pixels made from it at build time:
// 0xAARRGGBB (not premultiplied), row by row from the top. Built in this way, showing it
// reads no image file: Qt's image reader loads every image-format plugin installed on
// the machine before it reads one, even a PNG, which it decodes itself.

#include <cstdint>

namespace main_icon {
inline constexpr int kSize = 32;
extern const std::uint32_t kPixels[kSize * kSize];
} // namespace main_icon
