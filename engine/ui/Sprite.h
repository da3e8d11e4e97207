#pragma once

#include <memory>

#include "engine/render/DrawList2D.h"
#include "engine/ui/UITypes.h"

namespace engine::ui {

// A picture an Image draws: a region of a CPU texture, or no texture at all (plain colour).
// Generated sprites are cached and shared, so asking twice for the same rounded rectangle
// costs one texture.
struct Sprite {
    std::shared_ptr<TextureData> texture;  // null: plain colour
    UVRect uv;                             // region of the texture
    Vector4 border{0.f};      // left, bottom, right, top, in texture pixels (for Sliced)
    float pixelsPerUnit = 1;  // texture pixels per canvas unit: sets the drawn size of borders

    // Size of the region in texture pixels (1 x 1 for a plain colour).
    Vector2 pixelSize() const;
    bool hasBorder() const { return border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0; }

    // Wraps a texture built at run time (a gradient strip, a generated pattern). The texture is
    // stamped with a fresh version so a renderer that caches by address never shows a stale one.
    static std::shared_ptr<Sprite> FromTexture(TextureData texture, float pixelsPerUnit = 1,
                                               Vector4 border = Vector4(0.f));
    // Plain colour: the Image's colour fills its rect.
    static std::shared_ptr<Sprite> Solid();
    // White rounded rectangle for panels and buttons, drawn Sliced: corners of `radius` canvas
    // units stay round at any size. Rasterised at twice the size so it stays smooth when the
    // canvas scales up.
    static std::shared_ptr<Sprite> RoundedRect(float radius);
    // White disc; stretched to the rect (an ellipse on a non-square rect).
    static std::shared_ptr<Sprite> Circle(int diameterPixels = 128);
    // White triangle pointing right (a play sign), its point at the middle of the right edge;
    // stretched to the rect.
    static std::shared_ptr<Sprite> Triangle(int sizePixels = 128);
    // Colour ramps, `steps` texels long: top to bottom, and left to right.
    static std::shared_ptr<Sprite> VerticalGradient(const Color& top, const Color& bottom,
                                                    int steps = 64);
    static std::shared_ptr<Sprite> HorizontalGradient(const Color& left, const Color& right,
                                                      int steps = 64);
};

using SpritePtr = std::shared_ptr<const Sprite>;

// Stamps a texture with a version no other texture has had, for renderers that cache by address.
uint64_t NextTextureVersion();

}  // namespace engine::ui
