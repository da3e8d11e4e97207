#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/physics/Physics.h"

namespace engine {

class PhysicsWorld;

enum class ForceMode {
    Force,           // mass-dependent, spread over the next fixed step (units: N)
    Acceleration,    // mass-independent, spread over the next fixed step (units: m/s^2)
    Impulse,         // mass-dependent, at once (units: N s)
    VelocityChange,  // mass-independent, at once (units: m/s)
};

// Freeze flags; combine with |.
enum RigidbodyConstraints : int {
    kConstraintsNone = 0,
    kFreezePositionX = 1 << 1,
    kFreezePositionY = 1 << 2,
    kFreezePositionZ = 1 << 3,
    kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
    kFreezeRotationX = 1 << 4,
    kFreezeRotationY = 1 << 5,
    kFreezeRotationZ = 1 << 6,
    kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
    kFreezeAll = kFreezePosition | kFreezeRotation,
};

// A simulated body. Its shape is every enabled solid collider on its object and on children
// that have no body of their own (a compound). A kinematic body follows its transform (and
// pushes dynamic bodies as it moves); a dynamic body is moved by the simulation and writes its
// pose back to its transform after each fixed step. Switching kinematic on or off keeps the
// pose. Changes take effect at once; forces are spread over the next fixed step.
class Rigidbody : public Component {
  public:
    float mass() const { return mass_; }
    void SetMass(float mass);  // clamped to at least 1e-4
    bool isKinematic() const { return kinematic_; }
    void SetKinematic(bool kinematic);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool on);
    float drag() const { return drag_; }
    void SetDrag(float drag);  // velocity shrinks by about e^-drag per second
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    int constraints() const { return constraints_; }
    void SetConstraints(int rigidbodyConstraints);
    bool freezeRotation() const { return (constraints_ & kFreezeRotation) == kFreezeRotation; }
    void SetFreezeRotation(bool freeze);

    // World velocities. A kinematic body reports the velocity of its last move; a sleeping
    // body reports exactly zero.
    Vector3 velocity() const;
    void SetVelocity(const Vector3& v);
    Vector3 angularVelocity() const;  // radians per second
    void SetAngularVelocity(const Vector3& w);
    Vector3 worldCenterOfMass() const;

    // No effect on a kinematic body (nor, for Force and Acceleration, on a body not in a world).
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    // A push away from `centre` (lifted when `upwardsModifier` > 0: the push is aimed as if
    // the centre were that much lower). Its strength falls linearly from `force` at the centre
    // to zero at `radius`; nothing outside it. A radius of 0 or less means no fall-off.
    void AddExplosionForce(float force, const Vector3& centre, float radius,
                           float upwardsModifier = 0.f, ForceMode mode = ForceMode::Force);
    // The explosion strength AddExplosionForce would apply to a point at `distance`.
    static float ExplosionFalloff(float force, float distance, float radius);

    bool IsSleeping() const;
    void Sleep();  // zero velocity and stop simulating until touched or woken
    void WakeUp();

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class PhysicsWorld;
    void Changed();

    float mass_ = 1.f;
    bool kinematic_ = false;
    bool useGravity_ = true;
    float drag_ = 0.f;
    float angularDrag_ = 0.05f;
    int constraints_ = kConstraintsNone;
    Vector3 velocity_{0.f};  // kept while the body is outside a world
    Vector3 angularVelocity_{0.f};
    PhysicsWorld* world_ = nullptr;
    void* state_ = nullptr;  // owned by world_
};

}  // namespace engine
