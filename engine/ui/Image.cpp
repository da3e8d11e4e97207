#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine::ui {

namespace {

// A local quad and the texture region it shows; clipped pieces keep the quad's mapping.
struct Piece {
    Vector2 min, max;
    UVRect uv;
    Vector2 UVAt(Vector2 p) const {
        float fx = max.x > min.x ? (p.x - min.x) / (max.x - min.x) : 0.f;
        float fy = max.y > min.y ? (p.y - min.y) / (max.y - min.y) : 0.f;
        return {uv.u0 + (uv.u1 - uv.u0) * fx, uv.v1 + (uv.v0 - uv.v1) * fy};
    }
};

using Poly = std::vector<Vector2>;

// Keeps the part of a convex polygon where side(p) >= 0 (side is affine in p).
template <class F>
Poly Clip(const Poly& in, F side) {
    Poly out;
    size_t n = in.size();
    for (size_t i = 0; i < n; ++i) {
        Vector2 a = in[i], b = in[(i + 1) % n];
        float sa = side(a), sb = side(b);
        if (sa >= 0) out.push_back(a);
        if ((sa >= 0) != (sb >= 0)) out.push_back(a + (b - a) * (sa / (sa - sb)));
    }
    return out;
}

float Cross(Vector2 a, Vector2 b) {
    return a.x * b.y - a.y * b.x;
}

void Emit(UIPainter& painter, const TextureData* tex, const Piece& piece, const Poly& poly,
          const Color& c) {
    if (poly.size() < 3) return;
    std::vector<Vector2> uvs;
    uvs.reserve(poly.size());
    for (const Vector2& p : poly)
        uvs.push_back(piece.UVAt(p));
    painter.Polygon(tex, poly.data(), uvs.data(), static_cast<int>(poly.size()), c);
}

Poly AsPoly(const Piece& p) {
    return {{p.min.x, p.min.y}, {p.max.x, p.min.y}, {p.max.x, p.max.y}, {p.min.x, p.max.y}};
}

// Nine pieces: borders keep their drawn size (shrunk evenly when the rect is too small).
std::vector<Piece> SlicedPieces(const Sprite& s, const Rect& r) {
    Vector2 px = s.pixelSize();
    float ppu = s.pixelsPerUnit;
    Vector4 b = s.border / ppu;  // left, bottom, right, top in canvas units
    float sx = (b.x + b.z) > r.width && (b.x + b.z) > 0 ? r.width / (b.x + b.z) : 1.f;
    float sy = (b.y + b.w) > r.height && (b.y + b.w) > 0 ? r.height / (b.y + b.w) : 1.f;
    float xs[4] = {r.x, r.x + b.x * sx, RectXMax(r) - b.z * sx, RectXMax(r)};
    float ys[4] = {r.y, r.y + b.y * sy, RectYMax(r) - b.w * sy, RectYMax(r)};
    const UVRect& uv = s.uv;
    float du = (uv.u1 - uv.u0) / px.x, dv = (uv.v1 - uv.v0) / px.y;
    float us[4] = {uv.u0, uv.u0 + s.border.x * du, uv.u1 - s.border.z * du, uv.u1};
    // v runs from the top: bottom edge is v1.
    float vs[4] = {uv.v1, uv.v1 - s.border.y * dv, uv.v0 + s.border.w * dv, uv.v0};
    std::vector<Piece> out;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            out.push_back(
                {{xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j + 1], us[i + 1], vs[j]}});
        }
    return out;
}

Rect AspectFit(const Rect& r, Vector2 spriteSize) {
    if (spriteSize.x <= 0 || spriteSize.y <= 0 || r.width <= 0 || r.height <= 0) return r;
    float aspect = spriteSize.x / spriteSize.y;
    Rect out = r;
    if (r.width / r.height > aspect) {
        out.width = r.height * aspect;
        out.x = r.x + (r.width - out.width) * 0.5f;
    } else {
        out.height = r.width / aspect;
        out.y = r.y + (r.height - out.height) * 0.5f;
    }
    return out;
}

}  // namespace

void Image::Populate(UIPainter& painter, const Rect& rectIn) const {
    const Sprite* s = sprite.get();
    const TextureData* tex = s ? s->texture.get() : nullptr;
    UVRect uv = s ? s->uv : UVRect{};
    Rect rect = rectIn;
    if (preserveAspect && s && type != Type::Sliced) rect = AspectFit(rect, s->pixelSize());

    bool sliced =
        s && s->hasBorder() &&
        (type == Type::Sliced || (type == Type::Filled && fillMethod != FillMethod::Radial360));
    std::vector<Piece> pieces;
    if (sliced)
        pieces = SlicedPieces(*s, rect);
    else
        pieces.push_back({{rect.x, rect.y}, {RectXMax(rect), RectYMax(rect)}, uv});

    if (type != Type::Filled) {
        for (const Piece& p : pieces)
            painter.Quad(tex, p.min, p.max, p.uv, color);
        return;
    }

    float amount = std::clamp(fillAmount, 0.f, 1.f);
    if (amount <= 0.f) return;
    if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
        int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
        float lo = axis == 0 ? rect.x : rect.y;
        float len = axis == 0 ? rect.width : rect.height;
        bool fromEnd = fillOrigin == 1;  // right or top
        float cut = fromEnd ? lo + len * (1.f - amount) : lo + len * amount;
        for (const Piece& p : pieces) {
            Poly poly =
                Clip(AsPoly(p), [&](Vector2 q) { return fromEnd ? q[axis] - cut : cut - q[axis]; });
            Emit(painter, tex, p, poly, color);
        }
        return;
    }

    // Radial360: a sector about the rect's centre, split into wedges of at most 90 degrees so
    // each is convex and clips a quad to a convex polygon.
    static const Vector2 kStart[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    Vector2 centre = RectCenter(rect);
    Vector2 start = kStart[std::clamp(fillOrigin, 0, 3)];
    float sweep = amount * 2.f * 3.14159265358979f;
    float dir = fillClockwise ? -1.f : 1.f;  // clockwise turns negatively with y up
    auto rotate = [](Vector2 v, float a) {
        float c = std::cos(a), s = std::sin(a);
        return Vector2{v.x * c - v.y * s, v.x * s + v.y * c};
    };
    const float quarter = 3.14159265358979f * 0.5f;
    for (float done = 0.f; done < sweep - 1e-6f; done += quarter) {
        float end = std::min(done + quarter, sweep);
        Vector2 a = rotate(start, dir * done), b = rotate(start, dir * end);
        for (const Piece& p : pieces) {
            Poly poly = AsPoly(p);
            // Between a and b in the sweep direction: past a, and not yet past b.
            poly = Clip(poly, [&](Vector2 q) { return dir * Cross(a, q - centre); });
            poly = Clip(poly, [&](Vector2 q) { return -dir * Cross(b, q - centre); });
            Emit(painter, tex, p, poly, color);
        }
    }
}

}  // namespace engine::ui
