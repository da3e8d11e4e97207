#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/System.h"
#include "engine/math/Math.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

class Collider;
class Rigidbody;

// The rigid-body simulation of one World. Each fixed step it
//   1. syncs kinematic bodies and body-less colliders from their transforms (and picks up
//      changes of scale, parent, layer),
//   2. advances the simulation by exactly dt (one step, no sub-steps),
//   3. writes the poses of moving dynamic bodies back to their transforms,
//   4. delivers the trigger and collision callbacks collected in the step, sorted by pair.
// Nothing in the simulation changes while it steps; callbacks run after it and may change
// anything (disable colliders, deactivate or destroy objects, switch bodies to kinematic).
class PhysicsWorld : public System {
  public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    void FixedStep(float dt) override;

    // The solver's tuning; a change applies from the next step (lighter layers from the next
    // change of a body's settings or layer).
    const PhysicsSettings& settings() const;
    void SetSettings(const PhysicsSettings& s);

    Vector3 gravity() const;
    void SetGravity(const Vector3& g);
    void IgnoreLayerCollision(int a, int b, bool ignore);
    bool GetIgnoreLayerCollision(int a, int b) const;
    bool LayersCollide(int a, int b) const { return !GetIgnoreLayerCollision(a, b); }

    std::vector<Collider*> OverlapSphere(const Vector3& centre, float radius, int layerMask,
                                         QueryTriggerInteraction triggers);
    // The same into `out` (cleared first), whose storage a caller may keep from call to call.
    void OverlapSphere(const Vector3& centre, float radius, int layerMask,
                       QueryTriggerInteraction triggers, std::vector<Collider*>& out);
    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit,
                 float maxDistance, int layerMask, QueryTriggerInteraction triggers);
    bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit* hit,
                    float maxDistance, int layerMask, QueryTriggerInteraction triggers);
    void SyncTransforms();
    // A new Bullet world with registration counted from the start again, keeping the settings,
    // gravity and layer matrix, when nothing is registered: what is simulated next plays the
    // same whatever ran before it (Bullet's broadphase numbers its proxies on and on, and pairs
    // are solved in that order). False, changing nothing, while anything is registered.
    bool StartAfresh();

    // Counts for tests and benches.
    int bodyCount() const;
    int colliderCount() const;
    int awakeBodyCount() const;
    uint64_t stepCount() const;

    // Plumbing for Rigidbody and Collider (not for game code).
    void Register(Rigidbody* rb);
    void Unregister(Rigidbody* rb);
    void Register(Collider* c);
    void Unregister(Collider* c);
    void BodySettingsChanged(Rigidbody* rb);
    void ColliderChanged(Collider* c);
    Vector3 BodyVelocity(const Rigidbody* rb, bool angular) const;
    void SetBodyVelocity(Rigidbody* rb, const Vector3& v, bool angular);
    void AddBodyForce(Rigidbody* rb, const Vector3& v, ForceMode mode, bool torque);
    bool BodySleeping(const Rigidbody* rb) const;
    void SetBodySleeping(Rigidbody* rb, bool sleeping);

    struct Impl;

  private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
