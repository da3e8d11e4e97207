#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine::ui {

// A sprite (or plain colour) filling the element's rectangle.
//   Simple: stretched over the rect. Sliced: borders keep their size, the middle stretches
//   (rounded panels). Filled: only `fillAmount` of the rect is drawn (bars, radial timers);
//   a sliced sprite stays sliced under a horizontal or vertical fill.
class Image : public Graphic {
  public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // fillOrigin: Horizontal 0 = left, 1 = right; Vertical 0 = bottom, 1 = top;
    // Radial360 0 = bottom, 1 = right, 2 = top, 3 = left.
    enum Origin { Left = 0, Right = 1, Bottom = 0, Top = 1 };
    enum RadialOrigin { RadialBottom = 0, RadialRight = 1, RadialTop = 2, RadialLeft = 3 };

    SpritePtr sprite;  // null: plain colour
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;  // Radial360
    float fillAmount = 1.f;     // 0..1, clamped when drawn
    // Simple and Filled: keep the sprite's aspect, centred in the rect.
    bool preserveAspect = false;

    void Populate(UIPainter& painter, const Rect& rect) const override;
};

}  // namespace engine::ui
