#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
struct Material;
class MeshRenderer;
}  // namespace engine

namespace game {

// The player's reload at a glance: a ring of segments on the ground around the aim point that
// fill one by one from a release to the end of the reload. It shows wherever the aim point is:
// at the landing marker after a release, and under the finger when a press comes during the
// reload (that press is kept and shoots when the ring is full).
class ReloadGauge : public engine::Component {
  public:
    engine::GameObject* follow = nullptr;  // the aim point it sits around
    engine::GameObject* ring = nullptr;    // the segments' parent, shown during the reload
    std::vector<engine::MeshRenderer*> segments;
    engine::Material* filled = nullptr;
    engine::Material* empty = nullptr;

  protected:
    void LateUpdate() override;
};

}  // namespace game
