#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Transform;
}

namespace game {

// The scene's cannoneers controller: it registers itself and keeps its own node, and holds the
// cannoneers' shared movement values. The cannoneers themselves are driven by their Player
// (the walk and the shot) and sent by the GameManager.
class CannoneersManager : public engine::Component {
  public:
    static inline engine::Ref<CannoneersManager> instance;
    // The scene's CannoneersManager, for callers that cannot do without one: a missing one stops
    // the program with its name (engine::Require).
    static CannoneersManager& Get() { return engine::Require(instance, "CannoneersManager"); }
    // Null without one: only for callers that also run in scenes without it.
    static CannoneersManager* Find() { return instance.get(); }

    float moveSpeed = 1.f;
    engine::Transform* tr = nullptr;
    bool stop = true;
    float stopDistance = 1.f;

  protected:
    void Awake() override;
};

}  // namespace game
