#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

// Writes an element's triangles into a draw list: takes local points (canvas units, relative
// to the pivot), maps them to screen pixels and multiplies colours by the subtree's alpha.
class UIPainter {
  public:
    UIPainter(DrawList2D& out, const UILayout& layout, const Color& multiply);

    const UILayout& layout() const { return layout_; }
    // Screen pixels per local unit; text picks its glyph size from it.
    float pixelScale() const { return layout_.pixelScale(); }
    // The local point nearest to `p` whose screen image falls on a whole pixel (crisp text).
    Vector2 SnapToPixel(Vector2 p) const;

    // An axis-aligned local quad from `min` to `max` with the texture region `uv`.
    void Quad(const TextureData* texture, Vector2 min, Vector2 max, const UVRect& uv,
              const Color& color);
    // A convex polygon (fan from the first point) with per-point texture coordinates.
    void Polygon(const TextureData* texture, const Vector2* points, const Vector2* uvs, int count,
                 const Color& color);

  private:
    DrawList2D& out_;
    UILayout layout_;
    Color multiply_;
    std::vector<Vertex2D> verts_;
    std::vector<uint32_t> idx_;
};

// Something drawn on a canvas (Image, Text). Draw order is the order of the hierarchy:
// parents before children, earlier siblings before later ones; pointer hits go to the last.
class Graphic : public Component {
  public:
    Color color = colors::white;
    // Receives pointer hits (and makes IsPointerOverGameObject true over it).
    bool raycastTarget = true;

    RectTransform& rectTransform() const;

    // A second colour multiplier owned by whoever animates it (a button's pressed tint), so
    // that `color` stays what the screen set.
    void SetTint(const Color& c) { tint_ = c; }
    const Color& tint() const { return tint_; }

    // Emits the element's geometry for its local rectangle `rect`.
    virtual void Populate(UIPainter& painter, const Rect& rect) const = 0;

  protected:
    void Awake() override;

  private:
    Color tint_ = colors::white;
};

}  // namespace engine::ui
