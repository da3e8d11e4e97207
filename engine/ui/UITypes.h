#pragma once

#include <cstdint>

#include "engine/math/Math.h"
#include "engine/platform/Screen.h"

namespace engine::ui {

// Linear RGBA, each 0..1.
using Color = Vector4;

namespace colors {
inline const Color white{1, 1, 1, 1};
inline const Color black{0, 0, 0, 1};
inline const Color clear{0, 0, 0, 0};
}  // namespace colors

// A colour from 0xRRGGBB (as LOOK.md writes them, "#3B7DD8" -> Hex(0x3B7DD8)).
inline Color Hex(uint32_t rgb, float alpha = 1.f) {
    return {((rgb >> 16) & 0xff) / 255.f, ((rgb >> 8) & 0xff) / 255.f, (rgb & 0xff) / 255.f, alpha};
}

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
