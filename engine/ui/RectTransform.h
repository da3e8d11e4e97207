#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/ui/UITypes.h"

namespace engine::ui {

// Where an element sits: `toScreen` maps its local space (origin at its pivot, canvas units)
// to screen pixels (origin bottom left); `rect` is its rectangle in that local space.
struct UILayout {
    Matrix4 toScreen{1.f};
    Rect rect;
    // Screen point of a local point (z = 0).
    Vector2 ToScreen(Vector2 local) const;
    // Local point under a screen point; false when the element is collapsed (zero scale).
    bool ToLocal(Vector2 screen, Vector2& local) const;
    // Screen pixels per local unit (geometric mean of the two axes).
    float pixelScale() const;
};

// The rectangle of a UI element, placed relative to its parent's rectangle. The anchors are
// fractions of the parent's rectangle; `sizeDelta` is the size beyond the anchors' span;
// `anchoredPosition` moves the pivot away from its anchor point. Scale and rotation come from
// the object's Transform (widgets animate `localScale`); its local position is not used.
class RectTransform : public Component {
  public:
    enum class Axis { Horizontal = 0, Vertical = 1 };

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0.f, 0.f};
    Vector2 sizeDelta{100.f, 100.f};

    // Local rectangle (relative to the pivot) for the current screen.
    Rect rect() const;
    // Corners in screen pixels: bottom left, top left, top right, bottom right.
    std::array<Vector2, 4> GetWorldCorners() const;
    // Bounding box of the corners in screen pixels.
    Rect screenRect() const;
    bool ContainsScreenPoint(Vector2 screenPoint) const;
    // The pivot in screen pixels; setting it moves `anchoredPosition` (coin flights, markers).
    Vector2 screenPosition() const;
    void SetScreenPosition(Vector2 screenPoint);
    // Full placement for the current screen (Screen::width x Screen::height).
    UILayout layout() const;

    // Makes the rectangle `size` canvas units long on an axis, keeping the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Edges relative to the anchors: offsetMin = lower left, offsetMax = upper right.
    Vector2 offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
    Vector2 offsetMax() const { return anchoredPosition + sizeDelta * (Vector2(1.f) - pivot); }
    void SetOffsets(Vector2 min, Vector2 max);
    // Fills the parent, inset by left, bottom, right, top canvas units.
    void Stretch(Vector4 insets = Vector4(0.f));
    // Pins to one point of the parent (anchors and pivot both at `anchor`), offset and sized.
    void Place(Vector2 anchor, Vector2 position, Vector2 size);
};

// Placement of `child` (its RectTransform, or the parent's rect when it has none) inside a
// parent's placement.
UILayout ChildLayout(const UILayout& parent, const Transform& child);
// Placement of any object under a canvas for a screen of w x h pixels.
UILayout LayoutOf(const Transform& t, Vector2 screenSize);

}  // namespace engine::ui
