#pragma once

#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/DrawList2D.h"

namespace uitest {

// A software picture of a draw list: the debug view of what the renderer will draw.
struct RasterImage {
    int width = 0, height = 0;
    std::vector<engine::Vector4> pixels;  // row 0 at the bottom, as screen coordinates
    // Colour of the pixel whose centre is (x + 0.5, y + 0.5), origin bottom left.
    engine::Vector4 At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    bool WritePng(const std::string& path) const;
};

// Draws the triangles in command order with straight alpha blending over `background`,
// sampling textures bilinearly (clamped), one sample per pixel centre. Pixels on a shared
// edge belong to one triangle only (top-left rule), so seams do not double-blend.
RasterImage Rasterize(const engine::DrawList2D& list, int width, int height,
                      engine::Vector4 background = {0, 0, 0, 1});

}  // namespace uitest
