#pragma once

#include "engine/core/Component.h"

namespace engine {
class Transform;
}

namespace game {

// Keeps a world-space element (a unit's health bar) tilted toward the camera: it looks at the
// camera and keeps only the negated pitch of that rotation.
class ObjectLookAt : public engine::Component {
  public:
    engine::Transform* cam = nullptr;  // the main camera's node, looked up when created
    engine::Transform* tr = nullptr;

  protected:
    void Awake() override;
    void LateUpdate() override;
};

}  // namespace game
