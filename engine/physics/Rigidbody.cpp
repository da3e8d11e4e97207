/*
 * Keeps a body's settings in its own fields and leaves its motion to the PhysicsWorld it is
 * registered with. Setters store the value first, then call Changed() so that the world applies it
 * to the simulated body. While world_ is set, velocities, forces and sleep go to the simulation;
 * otherwise the stored velocities stand in.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void Rigidbody::OnEnable() {
    if (auto* pw = gameObject().world().GetSystem<PhysicsWorld>()) pw->Register(this);
}

void Rigidbody::OnDisable() {
    // A PhysicsWorld destroyed first has already nulled world_, so this is then skipped.
    if (world_) world_->Unregister(this);
}

void Rigidbody::OnDestroy() {
    if (world_) world_->Unregister(this);
}

void Rigidbody::Changed() {
    if (world_) world_->BodySettingsChanged(this);
}

void Rigidbody::SetMass(float mass) {
    // The floor also keeps AddForce's division by mass_ finite.
    mass_ = std::max(mass, 1e-4f);
    Changed();
}

void Rigidbody::SetKinematic(bool kinematic) {
    if (kinematic_ == kinematic) return;
    kinematic_ = kinematic;
    Changed();
}

void Rigidbody::SetUseGravity(bool on) {
    if (useGravity_ == on) return;
    useGravity_ = on;
    Changed();
}

void Rigidbody::SetDrag(float drag) {
    drag_ = std::max(drag, 0.f);
    Changed();
}

void Rigidbody::SetAngularDrag(float drag) {
    angularDrag_ = std::max(drag, 0.f);
    Changed();
}

void Rigidbody::SetConstraints(int c) {
    constraints_ = c & kFreezeAll;
    Changed();
}

void Rigidbody::SetFreezeRotation(bool freeze) {
    // Position flags survive both ways: 4 (Y position) becomes 116 when frozen and 4 again when
    // released.
    SetConstraints(freeze ? (constraints_ | kFreezeRotation) : (constraints_ & ~kFreezeRotation));
}

Vector3 Rigidbody::velocity() const {
    return world_ ? world_->BodyVelocity(this, false) : velocity_;
}

void Rigidbody::SetVelocity(const Vector3& v) {
    if (world_)
        world_->SetBodyVelocity(this, v, false);
    else
        velocity_ = v;
}

Vector3 Rigidbody::angularVelocity() const {
    return world_ ? world_->BodyVelocity(this, true) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    if (world_)
        world_->SetBodyVelocity(this, w, true);
    else
        angularVelocity_ = w;
}

Vector3 Rigidbody::worldCenterOfMass() const {
    return const_cast<Rigidbody*>(this)->transform().position();
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (kinematic_) return;
    if (world_) {
        world_->AddBodyForce(this, force, mode, false);
        return;
    }
    // With no step to spread them over, Force and Acceleration are dropped here. An impulse of 10
    // on mass 2 adds 5.
    if (mode == ForceMode::Impulse) velocity_ += force / mass_;
    if (mode == ForceMode::VelocityChange) velocity_ += force;
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (kinematic_ || !world_) return;
    world_->AddBodyForce(this, torque, mode, true);
}

float Rigidbody::ExplosionFalloff(float force, float distance, float radius) {
    // Tested first, so the division below never sees a zero radius. Force 100 at distance 1 of
    // radius 4 gives 75.
    if (radius <= 0.f) return force;
    if (distance > radius) return 0.f;
    return force * (1.f - distance / radius);
}

void Rigidbody::AddExplosionForce(float force, const Vector3& centre, float radius,
                                  float upwardsModifier, ForceMode mode) {
    if (kinematic_) return;
    Vector3 p = worldCenterOfMass();
    // Distance is measured from the true centre, so upwardsModifier changes only the direction.
    float strength = ExplosionFalloff(force, glm::length(p - centre), radius);
    // Returning here also avoids waking a body that is out of reach.
    if (strength == 0.f) return;
    // The lift aims the push from a point below the centre, so bodies level with the blast
    // are thrown upward as well as outward.
    Vector3 from = centre - math::kUp * upwardsModifier;
    Vector3 dir = p - from;
    float len = glm::length(dir);
    // A body exactly at the lowered point has no direction and goes straight up.
    dir = len > 1e-6f ? dir / len : math::kUp;
    AddForce(dir * strength, mode);
}

bool Rigidbody::IsSleeping() const {
    return world_ ? world_->BodySleeping(this) : false;
}

void Rigidbody::Sleep() {
    if (world_) world_->SetBodySleeping(this, true);
}

void Rigidbody::WakeUp() {
    if (world_) world_->SetBodySleeping(this, false);
}

}  // namespace engine
