#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/physics/Physics.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;

// The world-space geometry of a primitive collider, after the transform's scale.
struct ColliderShape {
    enum class Type { Box, Sphere, Capsule, Mesh };
    Type type = Type::Box;
    Vector3 center{0.f};  // world
    Quaternion rotation{1, 0, 0, 0};
    Vector3 halfExtents{0.f};  // box
    float radius = 0.f;        // sphere, capsule
    float halfSegment = 0.f;   // capsule: half the distance between the cap centres
    int axis = 1;              // capsule: 0 x, 1 y, 2 z (local)
    Vector3 scale{1.f};        // mesh: the transform's scale
    bool operator==(const ColliderShape&) const = default;
};

// A volume on a GameObject. Solid colliders under a Rigidbody (on its object or on children
// without a body of their own) move with that body; a collider without a body stands still or
// follows its transform each fixed step. A trigger reports OnTriggerEnter/Stay/Exit for every
// collider it touches, body or no body, and blocks nothing. The component's enabled flag turns
// the collider on and off. The object's layer decides which colliders meet (Physics matrix).
class Collider : public Component {
  public:
    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);

    // The body this collider moves with: the nearest enabled Rigidbody on this object or a
    // parent, or null.
    Rigidbody* attachedRigidbody() const;

    // The point of the collider nearest to `p` (world); `p` itself when it is inside.
    virtual Vector3 ClosestPoint(const Vector3& p) const = 0;
    // World-space box around the collider.
    virtual Bounds bounds() const = 0;
    virtual ColliderShape WorldShape() const = 0;
    // Centre of the shape in the object's local space.
    virtual Vector3 localCenter() const { return Vector3(0.f); }

    // Friction (0..1, both sides multiplied) and bounciness (0..1) for solid contacts.
    float friction() const { return friction_; }
    void SetFriction(float f);
    float bounciness() const { return bounciness_; }
    void SetBounciness(float b);

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // Call after changing the shape's parameters.
    void ShapeChanged();

  private:
    friend class PhysicsWorld;
    bool isTrigger_ = false;
    float friction_ = 0.6f;
    float bounciness_ = 0.f;
    PhysicsWorld* world_ = nullptr;
    void* state_ = nullptr;  // owned by world_
};

class BoxCollider : public Collider {
  public:
    Vector3 size() const { return size_; }
    void SetSize(const Vector3& size);
    Vector3 center() const { return center_; }  // local
    void SetCenter(const Vector3& center);

    Vector3 ClosestPoint(const Vector3& p) const override;
    Bounds bounds() const override;
    ColliderShape WorldShape() const override;
    Vector3 localCenter() const override { return center_; }

  private:
    Vector3 size_{1.f};
    Vector3 center_{0.f};
};

class SphereCollider : public Collider {
  public:
    float radius() const { return radius_; }
    void SetRadius(float r);
    Vector3 center() const { return center_; }
    void SetCenter(const Vector3& center);

    Vector3 ClosestPoint(const Vector3& p) const override;
    Bounds bounds() const override;
    ColliderShape WorldShape() const override;
    Vector3 localCenter() const override { return center_; }

  private:
    float radius_ = 0.5f;
    Vector3 center_{0.f};
};

// A capsule along local axis `direction` (0 x, 1 y, 2 z); `height` is the full length,
// caps included (never less than twice the radius).
class CapsuleCollider : public Collider {
  public:
    float radius() const { return radius_; }
    void SetRadius(float r);
    float height() const { return height_; }
    void SetHeight(float h);
    int direction() const { return direction_; }
    void SetDirection(int axis);
    Vector3 center() const { return center_; }
    void SetCenter(const Vector3& center);

    Vector3 ClosestPoint(const Vector3& p) const override;
    Bounds bounds() const override;
    ColliderShape WorldShape() const override;
    Vector3 localCenter() const override { return center_; }

  private:
    float radius_ = 0.5f;
    float height_ = 2.f;
    int direction_ = 1;
    Vector3 center_{0.f};
};

// A static triangle mesh (ground, terrain pieces). It never joins a body's compound: under a
// Rigidbody it still acts as a collider of its own that follows its transform.
class MeshCollider : public Collider {
  public:
    // Local-space vertices and three indices per triangle. Out-of-range indices are dropped.
    void SetMesh(std::vector<Vector3> vertices, std::vector<uint32_t> indices);
    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    int triangleCount() const { return static_cast<int>(indices_.size() / 3); }

    // Nearest point on the surface (a mesh has no inside).
    Vector3 ClosestPoint(const Vector3& p) const override;
    Bounds bounds() const override;
    ColliderShape WorldShape() const override;
    uint64_t meshVersion() const { return meshVersion_; }

  private:
    std::vector<Vector3> vertices_;
    std::vector<uint32_t> indices_;
    uint64_t meshVersion_ = 0;
};

}  // namespace engine
