#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine::ui {

// Keeps a UI rect over a point of the 3D world, as seen by the main camera (health bars over
// castles). Hidden while the target node is inactive or behind the camera. Runs after everything
// has moved.
class WorldAnchor : public Component {
  public:
    Transform* target = nullptr;
    Vector3 worldOffset{0.f};
    Vector2 screenOffset{0.f};  // pixels

  protected:
    void LateUpdate() override;
};

}  // namespace engine::ui
