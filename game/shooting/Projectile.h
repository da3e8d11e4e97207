#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"

namespace game {

// Turns its object with the player's drag (a decorative launcher): pitch and yaw follow the
// finger within fixed limits; press and release set it straight again.
class Projectile : public engine::Component {
  public:
    engine::GameObject* bomp = nullptr;  // unused
    float force = 1.f;                   // unused
    float rotationSpeed = 1.f;
    engine::Vector3 rot{0.f};

    void OnDown(float x, float y);
    void OnDrag(float x, float y);
    void OnUp(float x, float y);

  protected:
    void OnEnable() override;
};

}  // namespace game
