/*
 * Generates sprites on the CPU and converts colours to and from packed 32-bit texels. The shape
 * builders start from an opaque white texture, write edge coverage into its alpha and hand it to
 * FromTexture, which stamps a version and takes ownership of the pixels. Shapes are kept in static
 * maps, so callers with the same key share one sprite and a change to it shows everywhere;
 * gradients are built anew on each call. The maps and the version counter have no locking, so
 * calls must not overlap between threads.
 */
#include "engine/ui/Sprite.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace engine::ui {

uint32_t PackColor(const Color& c) {
    auto b = [](float v) {
        return static_cast<uint32_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
    };
    // Red sits in the lowest byte, so opaque red packs to 0xff0000ff. Ramp relies on this order
    // when it splits the value into bytes.
    return b(c.x) | (b(c.y) << 8) | (b(c.z) << 16) | (b(c.w) << 24);
}

Color UnpackColor(uint32_t v) {
    // Undoes PackColor up to rounding: 0.5 packs to 128 and comes back as about 0.502.
    return {(v & 0xff) / 255.f, ((v >> 8) & 0xff) / 255.f, ((v >> 16) & 0xff) / 255.f,
            ((v >> 24) & 0xff) / 255.f};
}

uint64_t NextTextureVersion() {
    // Starts high so it never meets the small versions of textures stamped elsewhere.
    static uint64_t next = uint64_t{1} << 32;
    return next++;
}

Vector2 Sprite::pixelSize() const {
    if (!texture) return {1, 1};
    // The absolute value keeps the size positive for a mirrored region, where u1 < u0 or v1 < v0.
    return {std::abs(uv.u1 - uv.u0) * texture->width, std::abs(uv.v1 - uv.v0) * texture->height};
}

std::shared_ptr<Sprite> Sprite::FromTexture(TextureData texture, float pixelsPerUnit,
                                            Vector4 border) {
    auto s = std::make_shared<Sprite>();
    texture.version = NextTextureVersion();
    s->texture = std::make_shared<TextureData>(std::move(texture));
    // Slicing divides the border by this value, so zero or less is replaced by 1.
    s->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 1;
    s->border = border;
    return s;
}

std::shared_ptr<Sprite> Sprite::Solid() {
    static auto solid = std::make_shared<Sprite>();
    return solid;
}

namespace {

TextureData WhiteTexture(int w, int h) {
    TextureData t;
    t.width = w;
    t.height = h;
    t.pixels.assign(static_cast<size_t>(w) * h * 4, 255);
    return t;
}

void SetAlpha(TextureData& t, int x, int y, float a) {
    t.pixels[(static_cast<size_t>(y) * t.width + x) * 4 + 3] =
        static_cast<uint8_t>(std::lround(std::clamp(a, 0.f, 1.f) * 255.f));
}

// Coverage of a pixel centred at distance d from an edge of a shape (positive inside).
float Coverage(float insideDistance) {
    // A pixel centre exactly on the edge gets 0.5, and the ramp from 0 to 1 spans one pixel, which
    // smooths the outline.
    return std::clamp(insideDistance + 0.5f, 0.f, 1.f);
}

}  // namespace

std::shared_ptr<Sprite> Sprite::RoundedRect(float radius) {
    static std::map<int, std::shared_ptr<Sprite>> cache;
    constexpr float kOversample = 2.f;
    // The cache key is the rounded-up texel radius, so radii 7.6 and 8 both become 16 and share a
    // sprite. Zero or negative radii become 1.
    int r = std::max(1, static_cast<int>(std::ceil(radius * kOversample)));
    auto& slot = cache[r];
    if (slot) return slot;
    // Corners of r pixels around a 2-pixel stretchable middle.
    int size = 2 * r + 2;
    TextureData t = WhiteTexture(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float px = x + 0.5f, py = y + 0.5f;
            // Nearest corner centre, clamped to the inner square.
            float cx = std::clamp(px, float(r), float(size - r));
            float cy = std::clamp(py, float(r), float(size - r));
            // In the middle band the clamp leaves a coordinate unchanged, so only the other axis
            // adds distance and the sides stay straight. With r = 16, the corner pixel is about
            // 21.9 from its centre and turns transparent, while the outermost pixel of a middle
            // row is 15.5 away and stays opaque.
            float d = std::hypot(px - cx, py - cy);
            SetAlpha(t, x, y, Coverage(r - d));
        }
    t.linearFilter = true;
    float b = static_cast<float>(r);
    // The border in texels divided by the oversampling gives back canvas units: radius 8 makes 16
    // texels, drawn 8 units wide.
    slot = FromTexture(std::move(t), kOversample, {b, b, b, b});
    return slot;
}

std::shared_ptr<Sprite> Sprite::Circle(int diameter) {
    static std::map<int, std::shared_ptr<Sprite>> cache;
    // Clamped before the lookup, so 0, 1 and 2 share one entry.
    diameter = std::max(2, diameter);
    auto& slot = cache[diameter];
    if (slot) return slot;
    TextureData t = WhiteTexture(diameter, diameter);
    float c = diameter * 0.5f;
    for (int y = 0; y < diameter; ++y)
        for (int x = 0; x < diameter; ++x)
            SetAlpha(t, x, y, Coverage(c - std::hypot(x + 0.5f - c, y + 0.5f - c)));
    slot = FromTexture(std::move(t));
    return slot;
}

std::shared_ptr<Sprite> Sprite::Triangle(int size) {
    static std::map<int, std::shared_ptr<Sprite>> cache;
    size = std::max(4, size);
    auto& slot = cache[size];
    if (slot) return slot;
    TextureData t = WhiteTexture(size, size);
    const float n = static_cast<float>(size);
    // Edges from the left corners to the point (n, n/2): the distance inside the nearer one.
    const float len = std::hypot(n, n * 0.5f);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float px = x + 0.5f, py = y + 0.5f;
            // Each distance is a cross product divided by the edge length, negative outside the
            // edge. At size 4 the first pixel has px 0.5, toUpper 2.91 and toLower 0.22; the
            // smallest wins and gives coverage 0.72.
            const float toUpper = (n * (n - py) - 0.5f * n * px) / len;
            const float toLower = (n * py - 0.5f * n * px) / len;
            SetAlpha(t, x, y, Coverage(std::min({px, toUpper, toLower})));
        }
    slot = FromTexture(std::move(t));
    return slot;
}

namespace {
std::shared_ptr<Sprite> Ramp(const Color& a, const Color& b, int steps, bool vertical) {
    // Two steps are the minimum, because the fraction below divides by steps - 1.
    steps = std::max(2, steps);
    TextureData t;
    t.width = vertical ? 1 : steps;
    t.height = vertical ? steps : 1;
    t.pixels.resize(static_cast<size_t>(steps) * 4);
    for (int i = 0; i < steps; ++i) {
        // Texel centres, so the first and last texels hold the end colours exactly.
        float f = static_cast<float>(i) / (steps - 1);
        uint32_t p = PackColor(a + (b - a) * f);
        for (int k = 0; k < 4; ++k)
            t.pixels[i * 4 + k] = static_cast<uint8_t>(p >> (8 * k));
    }
    auto s = Sprite::FromTexture(std::move(t));
    // Sample texel centres only: the ends are the given colours, not a blend with the edge.
    float half = 0.5f / steps;
    // With 64 steps, v runs from 1/128 to 127/128. The other axis is one texel wide and can keep
    // its full range.
    if (vertical)
        s->uv = {0, half, 1, 1 - half};
    else
        s->uv = {half, 0, 1 - half, 1};
    return s;
}
}  // namespace

std::shared_ptr<Sprite> Sprite::VerticalGradient(const Color& top, const Color& bottom, int steps) {
    return Ramp(top, bottom, steps, true);
}

std::shared_ptr<Sprite> Sprite::HorizontalGradient(const Color& left, const Color& right,
                                                   int steps) {
    return Ramp(left, right, steps, false);
}

}  // namespace engine::ui
