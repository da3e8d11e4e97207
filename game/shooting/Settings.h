#pragma once

#include "engine/core/Component.h"

namespace game {

// The drag scale: how far a finger's movement moves the aim, the same on both axes and the same
// share of the screen's height at every screen size and shape. The scale is asked for each time
// it is used, so a resize or a rotation keeps it right.
class Settings : public engine::Component {
  public:
    // Aim units (world units on the field) per pixel of the reference screen: a screen height
    // is 66.6 units, so a drag of 35% of it lands a volley on the opponent's front wall (the aim
    // starts at z 4, the wall stands at z 28 and the arrows land about 2 beyond the aim) and
    // one of 40% on its far side, while three pixels move the aim a third of a brick at most.
    static inline float sens = 0.052f;

    // The reference screen: portrait 720 x 1280. Its height is the measure of a drag, so a
    // landscape window drags as far per share of its height as a tall phone.
    static constexpr float kReferenceWidth = 720.f;
    static constexpr float kReferenceHeight = 1280.f;

    // Reference pixels per screen pixel now.
    static float ReferencePerPixel();
    // Aim units per screen pixel now (sens on the current screen).
    static float AimPerPixel();
};

}  // namespace game
