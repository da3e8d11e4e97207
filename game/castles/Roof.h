#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

namespace engine {
class Collider;
class GameObject;
class Rigidbody;
}  // namespace engine

namespace game {

class Player;
class RoofMaterialController;

// A roof resting on a castle block: one kinematic piece with a pre-broken twin made of small
// parts, both made at set-up. An explosive arrow makes it fall; while it falls its trigger
// knocks the bricks it meets loose and hurts the characters it meets, and half a second later
// (or at its killCount-th character) it breaks: the whole model is swapped for the parts,
// which tumble down and are cleared away after two waits of timeToClearBrokenObjects.
//
// States: Resting (kinematic) -> Falling (isActive) -> Broken (parts shown) -> Cleared (parts
// hidden). A roof falls once per scene; healing does not bring it back.
class Roof : public engine::Component {
  public:
    engine::Rigidbody* rb = nullptr;              // the roof's own body, taken at start
    std::vector<engine::Rigidbody*> smallPartsR;  // the parts' bodies
    std::vector<engine::Collider*> smallPartsC;   // their colliders, in the same order
    engine::GameObject* clearObject = nullptr;    // the whole model
    engine::GameObject* brokenObject = nullptr;   // the parts' parent, hidden until the break
    RoofMaterialController* roofMaterialController = nullptr;  // optional
    bool isActive = false;                                     // hit and falling
    int killCount = 4;  // characters it may hit before it breaks

    // Sets the roof falling; a roof already falling or broken is left alone.
    void ActivateRoof();

    // The characters the falling roof has hit, so that none is hit twice.
    const std::vector<const Player*>& hitCharacters() const { return hit_; }

  protected:
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

  private:
    engine::Routine Timer();
    engine::Routine Cleaner();
    void BreakRoof();

    engine::RoutineHandle timer_;
    engine::RoutineHandle cleaners_[2];  // a roof broken early is broken again by its timer
    std::vector<const Player*> hit_;
};

}  // namespace game
