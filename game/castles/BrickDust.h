#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {
class ParticleSystem;
}

namespace game {

// Puffs of dust where loose bricks land. A fixed ring of emitters made at set-up is reused in
// turn, so a collapsing castle creates nothing; the oldest puff gives way to the newest.
// The puffs are decoration: at low graphics quality their emitters emit nothing.
class BrickDust : public engine::Component {
  public:
    static inline engine::Ref<BrickDust> instance;
    // The scene's BrickDust, for callers that cannot do without one: a missing one stops
    // the program with its name (engine::Require).
    static BrickDust& Get() { return engine::Require(instance, "BrickDust"); }
    // Null without one: only for callers that also run in scenes without it.
    static BrickDust* Find() { return instance.get(); }

    std::vector<engine::ParticleSystem*> puffs;  // filled by the scene builder
    int minParticles = 3, maxParticles = 10;     // a soft landing, a hard one

    // A puff at `at`; `strength` 0..1 from a soft to a hard landing.
    void Puff(const engine::Vector3& at, float strength);

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    size_t next_ = 0;
};

}  // namespace game
