#pragma once

#include <cstdint>

#include "engine/math/Math.h"
#include "engine/platform/Screen.h"
#include "engine/render/Color.h"

namespace engine::ui {

// The engine's colour (linear RGBA, 0..1); HexColor(0x3B7DD8) writes palette colours.
using engine::Color;
using engine::HexColor;

namespace colors {
inline const Color white{1, 1, 1, 1};
inline const Color black{0, 0, 0, 1};
inline const Color clear{0, 0, 0, 0};
}  // namespace colors

// Packs a colour into the draw list's 0xAABBGGRR form, clamped to 0..1.
uint32_t PackColor(const Color& c);
Color UnpackColor(uint32_t rgba);

// Where a text block sits in its rect.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// A texture sub-rectangle; v0 is the top edge (row 0 of TextureData is the top row).
struct UVRect {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

inline float RectXMax(const Rect& r) {
    return r.x + r.width;
}
inline float RectYMax(const Rect& r) {
    return r.y + r.height;
}
inline Vector2 RectCenter(const Rect& r) {
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

}  // namespace engine::ui
