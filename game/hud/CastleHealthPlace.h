#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/Types.h"

namespace engine {
class Transform;
}
namespace engine::ui {
class RectTransform;
}

namespace game {

// Keeps a castle's health display just over the castle's top storey as the camera sees it,
// inside the safe area and under the top bar, and shows it while the castle's health node is
// shown. Runs after the camera has moved.
class CastleHealthPlace : public engine::Component {
  public:
    PlayerType side = PlayerType::Player;
    engine::Transform* shownWith = nullptr;
    // Where the top bar ends (a mark in the safe area); the display stays under it.
    engine::Ref<engine::ui::RectTransform> keepBelow;
    // HUD pieces it goes under while they show (the shield timers under the level).
    std::vector<engine::Ref<engine::ui::RectTransform>> avoid;
    float gap = 10.f;  // canvas units between the storey's top and the display

  protected:
    void LateUpdate() override;
};

}  // namespace game
