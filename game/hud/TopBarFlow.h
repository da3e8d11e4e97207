#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine::ui {
class RectTransform;
}

namespace game {

// Lays the top bar's corner pieces out as one row from the screen's top corner: each piece
// after the one before it, `gap` apart, the first `margin` in from the safe area's edge. A
// hidden piece keeps its place, so nothing shifts when it shows. For a left hand the whole
// row runs from the other corner. The pieces are sized by their own rects (a wider level
// counter pushes the rest along) and keep their own heights; they may sit on other canvases
// of the same scale.
class TopBarFlow : public engine::Component {
  public:
    std::vector<engine::Ref<engine::ui::RectTransform>> pieces;  // from the corner inward
    float margin = 18.f;
    float gap = 14.f;

    // Places every piece for the current hand now.
    void Arrange();

  protected:
    void OnEnable() override { Arrange(); }
    void LateUpdate() override { Arrange(); }
};

}  // namespace game
