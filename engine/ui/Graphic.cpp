/*
 * Turns local quads and polygons into screen-space triangles for a draw list. Quad reduces to
 * Polygon, which maps points through the layout, tints the colour and submits one batch. Graphics
 * that emit through the painter get a RectTransform on Awake, or on first access if it is still
 * absent.
 */
#include "engine/ui/Graphic.h"

#include <cmath>

#include "engine/core/GameObject.h"

namespace engine::ui {

UIPainter::UIPainter(DrawList2D& out, const UILayout& layout, const Color& multiply)
    : out_(out), layout_(layout), multiply_(multiply) {}

Vector2 UIPainter::SnapToPixel(Vector2 p) const {
    Vector2 s = layout_.ToScreen(p);
    Vector2 snapped{std::round(s.x), std::round(s.y)}, local;
    // A collapsed layout has no inverse, so the point comes back unsnapped.
    return layout_.ToLocal(snapped, local) ? local : p;
}

void UIPainter::Quad(const TextureData* texture, Vector2 min, Vector2 max, const UVRect& uv,
                     const Color& color) {
    Vector2 pts[4] = {{min.x, min.y}, {max.x, min.y}, {max.x, max.y}, {min.x, max.y}};
    // v0 is the top of the region, so the lower corners take v1.
    Vector2 uvs[4] = {{uv.u0, uv.v1}, {uv.u1, uv.v1}, {uv.u1, uv.v0}, {uv.u0, uv.v0}};
    Polygon(texture, pts, uvs, 4, color);
}

void UIPainter::Polygon(const TextureData* texture, const Vector2* points, const Vector2* uvs,
                        int count, const Color& color) {
    if (count < 3) return;
    Color c = color * multiply_;
    // Tested after the multiply, so a fully faded subtree adds no geometry.
    if (c.w <= 0.f) return;
    uint32_t rgba = PackColor(c);
    verts_.clear();
    idx_.clear();
    for (int i = 0; i < count; ++i) {
        Vector2 s = layout_.ToScreen(points[i]);
        verts_.push_back({s.x, s.y, uvs[i].x, uvs[i].y, rgba});
    }
    for (int i = 1; i + 1 < count; ++i) {
        // Four points give triangles 0,1,2 and 0,2,3, counted from this polygon's first vertex.
        idx_.push_back(0);
        idx_.push_back(static_cast<uint32_t>(i));
        idx_.push_back(static_cast<uint32_t>(i + 1));
    }
    out_.AddTriangles(texture, verts_.data(), verts_.size(), idx_.data(), idx_.size());
}

RectTransform& Graphic::rectTransform() const {
    auto* rt = gameObject().GetComponent<RectTransform>();
    if (!rt) rt = gameObject().AddComponent<RectTransform>();
    return *rt;
}

void Graphic::Awake() {
    // Every graphic needs a rectangle to fill.
    if (!gameObject().GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
}

}  // namespace engine::ui
