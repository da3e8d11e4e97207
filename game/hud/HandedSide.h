#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Math.h"

namespace engine::ui {
class RectTransform;
}

namespace game {

// Puts a HUD element on the mirrored side for a left-handed player: its anchors, pivot and
// horizontal position flip about the screen's middle. The element is laid out for the right
// hand; the layout is remembered when it wakes and the setting is followed live. Ability
// buttons carry one too.
class HandedSide : public engine::Component {
  public:
    // Lays the element out for the current setting.
    void Refresh();

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::ui::RectTransform* rect_ = nullptr;
    engine::Vector2 anchorMin_{0.f}, anchorMax_{0.f}, pivot_{0.f}, position_{0.f};
    engine::Connection changed_;
};

}  // namespace game
