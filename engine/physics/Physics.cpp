/*
 * Forwards each physics call to the PhysicsWorld of the current World. The system is looked up
 * again on every call, so a change of current world takes effect at once and no pointer is kept
 * here. When there is none, changes are dropped and queries return a default or empty result.
 */
#include "engine/physics/Physics.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
// Null both when no world is current and when that world has no PhysicsWorld, so callers need a
// single check.
PhysicsWorld* Current() {
    World* w = World::current();
    return w ? w->GetSystem<PhysicsWorld>() : nullptr;
}
}  // namespace

Vector3 Physics::gravity() {
    PhysicsWorld* pw = Current();
    // The fallback is fixed: a SetGravity call made without a physics world is not remembered and
    // does not show here.
    return pw ? pw->gravity() : Vector3(0.f, -9.81f, 0.f);
}

void Physics::SetGravity(const Vector3& g) {
    if (PhysicsWorld* pw = Current()) pw->SetGravity(g);
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (PhysicsWorld* pw = Current()) pw->IgnoreLayerCollision(a, b, ignore);
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    PhysicsWorld* pw = Current();
    return pw ? pw->GetIgnoreLayerCollision(a, b) : false;
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& centre, float radius, int mask,
                                              QueryTriggerInteraction triggers) {
    PhysicsWorld* pw = Current();
    return pw ? pw->OverlapSphere(centre, radius, mask, triggers) : std::vector<Collider*>{};
}

void Physics::OverlapSphere(const Vector3& centre, float radius, std::vector<Collider*>& out,
                            int mask, QueryTriggerInteraction triggers) {
    // Cleared before the lookup, so a reused list never keeps old results when there is no physics
    // world.
    out.clear();
    if (PhysicsWorld* pw = Current()) pw->OverlapSphere(centre, radius, mask, triggers, out);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance, int mask, QueryTriggerInteraction triggers) {
    PhysicsWorld* pw = Current();
    // Without a physics world hit is left untouched, so read it only after a true result.
    return pw && pw->Raycast(origin, direction, &hit, maxDistance, mask, triggers);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int mask,
                      QueryTriggerInteraction triggers) {
    PhysicsWorld* pw = Current();
    return pw && pw->Raycast(origin, direction, nullptr, maxDistance, mask, triggers);
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                         RaycastHit& hit, float maxDistance, int mask,
                         QueryTriggerInteraction triggers) {
    PhysicsWorld* pw = Current();
    return pw && pw->SphereCast(origin, radius, direction, &hit, maxDistance, mask, triggers);
}

void Physics::SyncTransforms() {
    if (PhysicsWorld* pw = Current()) pw->SyncTransforms();
}

}  // namespace engine
