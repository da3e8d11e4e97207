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

    float moveSpeed = 1.f;
    engine::Transform* tr = nullptr;
    bool stop = true;
    float stopDistance = 1.f;

  protected:
    void Awake() override;
};

}  // namespace game
