#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

// An axis-aligned box in world space.
struct Bounds {
    Vector3 center{0.f};
    Vector3 extents{0.f};  // half the size

    Vector3 size() const { return extents * 2.f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    bool Contains(const Vector3& p) const;
    bool Intersects(const Bounds& other) const;
    void Encapsulate(const Vector3& p);
};

// One point of contact between two solid colliders, as seen from `thisCollider`.
struct ContactPoint {
    Vector3 point{0.f};   // world position, on the surface of the other collider
    Vector3 normal{0.f};  // world direction from the other collider toward this one
    float separation = 0.f;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// What OnCollisionEnter / OnCollisionExit receive. The data is transient: do not keep a
// reference to it past the callback (copy what you need).
struct Collision {
    Collider* collider = nullptr;      // the other collider
    Rigidbody* rigidbody = nullptr;    // the other collider's body, if any
    GameObject* gameObject = nullptr;  // the other collider's object (tag, layer)
    Transform* transform = nullptr;
    // Velocity of the other side minus this side at the first contact, taken before the step
    // resolved the impact.
    Vector3 relativeVelocity{0.f};
    std::vector<ContactPoint> contacts;  // empty for an exit

    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int i) const { return contacts.at(static_cast<size_t>(i)); }
};

// The result of a ray or sphere cast.
struct RaycastHit {
    Vector3 point{0.f};
    Vector3 normal{0.f};
    float distance = 0.f;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    Transform* transform() const;
};

// Whether a query sees trigger colliders.
enum class QueryTriggerInteraction { Collide, Ignore };

// Static access to the physics of the current world (World::current()'s PhysicsWorld).
// Every call is safe without a PhysicsWorld: queries then find nothing, settings are ignored.
// Queries see the poses of this moment: transforms moved since the last fixed step are synced
// first.
class Physics {
  public:
    static constexpr int kAllLayers = ~0;
    static constexpr int kLayerCount = 32;

    static Vector3 gravity();
    static void SetGravity(const Vector3& g);

    // The symmetric 32 x 32 matrix of layer pairs that meet. Every pair meets at first.
    // Takes effect for pairs already touching at the next fixed step.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);

    // Every enabled collider touching the sphere (within `radius` of `centre`), in a stable
    // order (registration order). Only layers in `layerMask` are considered.
    static std::vector<Collider*> OverlapSphere(
        const Vector3& centre, float radius, int layerMask = kAllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    // The same into `out` (cleared first): a caller that keeps `out` allocates nothing a call.
    static void OverlapSphere(const Vector3& centre, float radius, std::vector<Collider*>& out,
                              int layerMask = kAllLayers,
                              QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);

    // The first collider along the ray within `maxDistance`; fills `hit` and returns true.
    // `direction` need not be normalised (a zero direction finds nothing).
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = 1e6f, int layerMask = kAllLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = 1e6f,
                        int layerMask = kAllLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);

    // Sweeps a sphere of `radius` from `origin` along `direction`; the first collider it would
    // touch within `maxDistance`. Colliders the sphere overlaps at the start are not reported.
    static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                           RaycastHit& hit, float maxDistance = 1e6f, int layerMask = kAllLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);

    // Pushes transforms moved by code into the physics world now (queries do it themselves).
    static void SyncTransforms();
};

}  // namespace engine
