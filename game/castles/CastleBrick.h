#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/routine/Routine.h"
#include "game/core/Struck.h"

namespace engine {
class MeshRenderer;
struct Material;
class Rigidbody;
class Collider;
class Transform;
}  // namespace engine

namespace game {

// One loose brick of a castle block. Intact bricks are kinematic (an intact castle costs no
// simulation); a release makes the brick physical, a ground contact clears it away, and a
// reset (healing) puts it back with a pop.
//
// States: Inert (below the minimum height when first enabled; never initialised), Intact,
// Released, Clearing (tag "Untagged"), Cleared (object hidden).
class CastleBrick : public StruckBrick {
  public:
    engine::Vector3 startPosition{0.f};
    bool isConnector = false;
    engine::Rigidbody* rb = nullptr;
    engine::Collider* col = nullptr;
    engine::WaitForSeconds wfs{1.f};  // reused by both waits of ClearBrick
    bool checkForEnemyHitting = false;
    float minVelocityToInteractWithPlayer = 1.f;
    int myLayer = 0;
    engine::Quaternion rotation{1, 0, 0, 0};
    engine::Transform* tr = nullptr;  // set by the first initialisation
    engine::Vector3 originalScale{0.f};
    // The brick's looks: a released brick shows `brokenMaterial` (when set) until a reset.
    engine::MeshRenderer* look = nullptr;
    engine::Material* intactMaterial = nullptr;
    engine::Material* brokenMaterial = nullptr;

    // Releases the brick with a random push of strength `force` (none for a connector).
    void EnableBrick(float force) override;
    // Releases the brick with a straight upward push (force x 10) and watches it for 5 s.
    void GetExplosionDamage(float force, const engine::Vector3& pos, float radius) override;
    // Frees the brick where it stands, without a push (a falling roof's touch).
    void Loosen();
    // Puts the brick back in place, intact, and pops it in.
    void Reset();

    bool initialised() const { return tr != nullptr; }
    // Counts the poses recorded by any brick: whoever keeps what it worked out from the
    // bricks' laid positions works it out again when this moves.
    static inline uint64_t posesRecorded = 0;

    // A landing at this speed (m/s) or more sounds and puffs at full strength; one slower
    // than kSoftestLanding (a released brick settling where it sat) is no landing.
    static constexpr float kHardLanding = 8.f;
    static constexpr float kSoftestLanding = 0.5f;
    bool clearing() const { return clearRoutine_.running(); }

  protected:
    void OnEnable() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;

  private:
    engine::Routine HitPlayerChecker(float t);
    engine::Routine ClearBrick();
    engine::Routine Poper();
    void StartClearing();
    void Release();

    engine::RoutineHandle hitCheckRoutine_;
    engine::RoutineHandle clearRoutine_;
    engine::RoutineHandle clearRoutine2_;  // a second clearing may run (ground and check end)
    engine::RoutineHandle popRoutine_;
    bool landed_ = false;  // heard landing since its last release
};

}  // namespace game
