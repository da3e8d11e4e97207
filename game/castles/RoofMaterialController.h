#pragma once

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

namespace engine {
class Collider;
class MeshRenderer;
struct Material;
}  // namespace engine

namespace game {

// A trigger volume under a roof that turns the roof see-through while characters stand in it,
// so that they can be seen from above. A character entering shows `transparentMaterial`; one
// leaving shows `myMaterial` at once (even when others are still inside: only an entry makes
// the roof see-through again), and so does a volume that nobody has stayed in for 3 seconds.
class RoofMaterialController : public engine::Component {
  public:
    engine::Material* myMaterial = nullptr;
    engine::Material* transparentMaterial = nullptr;
    engine::MeshRenderer* meshRenderer = nullptr;  // the roof's
    engine::RoutineHandle num;                     // the running NumeratorChecker
    float time = 0.f;  // game time of the last physics step a character stayed inside

    // The roof opaque again.
    void ResetMaterial();
    // The roof opaque and this volume hidden (the roof has broken).
    void DisableObject();

    // How long the roof stays see-through after the last character stayed inside.
    static constexpr float kLinger = 3.f;

  protected:
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

  private:
    engine::Routine NumeratorChecker();
};

}  // namespace game
