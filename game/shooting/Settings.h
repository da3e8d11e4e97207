#pragma once

#include "engine/core/Component.h"

namespace game {

// Drag sensitivity and the screen factors that make a finger movement mean the same aim
// movement on every screen size.
class Settings : public engine::Component {
  public:
    static inline float sens = 0.03f;
    // Reference-canvas units per screen pixel (720 x 1280 portrait reference).
    static inline float mulX = 1.f;
    static inline float mulY = 1.f;
    static inline bool once = false;

    static constexpr float kReferenceWidth = 720.f;
    static constexpr float kReferenceHeight = 1280.f;

    // Computes the factors from the current screen size.
    static void Measure();

  protected:
    void Awake() override;
};

}  // namespace game
