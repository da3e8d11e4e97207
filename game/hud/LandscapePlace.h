#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine::ui {
class RectTransform;
}

namespace game {

// A second place for a screen element on a landscape screen, where a portrait-first layout
// would run off the top (the landscape canvas is 720 units tall): the element stands where it
// was built on a portrait screen and at `landscape` on a screen wider than tall. It switches
// when the screen turns and when it is shown again after a turn, and leaves the rect alone in
// between, so glides and pop-ins that move it keep working.
class LandscapePlace : public engine::Component {
  public:
    struct Placement {
        engine::Vector2 anchorMin{0.5f}, anchorMax{0.5f}, pivot{0.5f}, position{0.f}, size{0.f};
    };
    // The element's scale on a landscape screen (1 on a portrait one); left alone when 0, for
    // elements whose scale animates.
    float landscapeScale = 0.f;
    // Pinned to one point of the parent: anchors and pivot both at `anchor`.
    static Placement At(engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size) {
        return {anchor, anchor, anchor, position, size};
    }
    Placement landscape;

    // Adds one to `rect`'s object, keeping its current place as the portrait one.
    static LandscapePlace* On(engine::ui::RectTransform& rect, const Placement& landscape,
                              float landscapeScale = 0.f);

    // Puts the element where the screen's shape wants it, if it is not there already.
    void Apply();

  protected:
    void Awake() override;
    void OnEnable() override { Apply(); }
    void LateUpdate() override { Apply(); }

  private:
    void Capture();
    engine::ui::RectTransform* rect_ = nullptr;
    Placement portrait_;
    int applied_ = -1;  // 0 portrait, 1 landscape
};

}  // namespace game
