#pragma once

#include "engine/core/Component.h"

namespace engine::ui {
class Image;
}

namespace game {

// The HUD's 2x: shown while a match runs, a tap doubles the pace (MatchPace::doubled, held as
// a preference) or brings it back. It also watches for stretches where nothing but units walk
// (both sides' archers gone, no castle or unit hit for a moment) and doubles the pace by
// itself for them, until something is hit.
class SpeedButton : public engine::Component {
  public:
    // How long after a hit the automatic speed-up waits before it comes back.
    static constexpr float kQuietSeconds = 1.f;

    engine::GameObject* look = nullptr;  // hidden outside a match
    engine::ui::Image* face = nullptr;
    engine::ui::Image* base = nullptr;

    void Toggle();

  protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

  private:
    float quiet_ = 0.f;
    float health_[2] = {-1.f, -1.f};
    int lost_ = 0;
};

}  // namespace game
