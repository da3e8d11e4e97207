#pragma once

#include <cstdint>

#include "engine/math/Math.h"

namespace engine {

// Linear RGBA in [0, 1]. A plain vector so colours blend with the math helpers.
using Color = Vector4;

// 0xRRGGBB as written in the palette ("#3B7DD8" -> HexColor(0x3B7DD8)).
inline constexpr Color HexColor(uint32_t rgb, float alpha = 1.f) {
    return Color(static_cast<float>((rgb >> 16) & 0xFF) / 255.f,
                 static_cast<float>((rgb >> 8) & 0xFF) / 255.f,
                 static_cast<float>(rgb & 0xFF) / 255.f, alpha);
}

}  // namespace engine
