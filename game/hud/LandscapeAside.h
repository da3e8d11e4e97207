#pragma once

#include "engine/core/Component.h"

namespace engine::ui {
class RectTransform;
}

namespace game {

// Keeps a caption clear of the middle of a landscape screen, where the field, the castles'
// health and the target marker run: on a screen wider than tall it stands three tenths of the
// width from the middle on the side away from the docked tray (the left, the right for a left
// hand), a margin inside its parent, on a portrait one at the x it was laid out at. Follows every
// change of the screen (a resize, a turn) and of the hand.
class LandscapeAside : public engine::Component {
  protected:
    void Awake() override;
    void OnEnable() override { Place(); }
    void LateUpdate() override { Place(); }

  private:
    void Place();
    engine::ui::RectTransform* rect_ = nullptr;
    float portraitX_ = 0.f;
};

}  // namespace game
