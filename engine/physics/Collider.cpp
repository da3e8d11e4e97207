/*
 * Turns each collider's local parameters and its object's transform into world-space shapes,
 * nearest points and bounds, and keeps PhysicsWorld informed of changes. Setters bring their input
 * into range, store it and call ShapeChanged, which forwards to world_ or does nothing while that
 * is null. Box, sphere and capsule queries start from WorldShape, while mesh queries transform the
 * vertices themselves. Results are computed anew on each call, so they follow the transform even
 * when the collider is not registered.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

Vector3 AbsScale(const Transform& t) {
    return glm::abs(t.lossyScale());
}

float MaxComponent(const Vector3& v) {
    return std::max(v.x, std::max(v.y, v.z));
}

Vector3 AxisVector(int axis) {
    Vector3 v{0.f};
    v[std::clamp(axis, 0, 2)] = 1.f;
    return v;
}

// Extents of a rotated box along the world axes.
Vector3 RotatedExtents(const Quaternion& q, const Vector3& half) {
    // glm matrices are indexed column first, so m[j][i] is the world i component of the box's
    // local axis j. Summing absolute values gives the reach of the farthest corner: half extents
    // (2, 1, 1) turned 90 degrees about y become (1, 1, 2).
    glm::mat3 m = glm::mat3_cast(q);
    Vector3 e{0.f};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            e[i] += std::abs(m[j][i]) * half[j];
    return e;
}

Vector3 ClosestOnSegment(const Vector3& p, const Vector3& a, const Vector3& b) {
    Vector3 ab = b - a;
    float len2 = glm::dot(ab, ab);
    // A segment of almost no length would divide by zero below. Capsules whose caps meet arrive
    // here with a equal to b.
    if (len2 < 1e-12f) return a;
    float t = std::clamp(glm::dot(p - a, ab) / len2, 0.f, 1.f);
    return a + ab * t;
}

// Closest point to p on triangle abc (Ericson, Real-Time Collision Detection 5.1.5).
Vector3 ClosestOnTriangle(const Vector3& p, const Vector3& a, const Vector3& b, const Vector3& c) {
    Vector3 ab = b - a, ac = c - a, ap = p - a;
    float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
    // The vertex and edge tests return early, so the face case at the end is reached only when p
    // projects inside the triangle.
    if (d1 <= 0.f && d2 <= 0.f) return a;
    Vector3 bp = p - b;
    float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
    if (d3 >= 0.f && d4 <= d3) return b;
    float vc = d1 * d4 - d3 * d2;
    // The fraction runs from a to b. With a at the origin, b (4, 0, 0), c (0, 4, 0) and p (1, -1,
    // 0), d1 is 4 and d3 is -12, so 4 / 16 gives (1, 0, 0).
    if (vc <= 0.f && d1 >= 0.f && d3 <= 0.f) return a + ab * (d1 / (d1 - d3));
    Vector3 cp = p - c;
    float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
    if (d6 >= 0.f && d5 <= d6) return c;
    float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.f && d2 >= 0.f && d6 <= 0.f) return a + ac * (d2 / (d2 - d6));
    float va = d3 * d6 - d5 * d4;
    if (va <= 0.f && (d4 - d3) >= 0.f && (d5 - d6) >= 0.f)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    float denom = 1.f / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

}  // namespace

// ---- Collider ----

void Collider::OnEnable() {
    // In a world without a PhysicsWorld the collider stays unregistered, but its shape queries
    // still work.
    if (auto* pw = gameObject().world().GetSystem<PhysicsWorld>()) pw->Register(this);
}

void Collider::OnDisable() {
    // Goes through the stored pointer, which starts null, so a collider that was never registered
    // skips the call.
    if (world_) world_->Unregister(this);
}

void Collider::OnDestroy() {
    if (world_) world_->Unregister(this);
}

void Collider::ShapeChanged() {
    if (world_) world_->ColliderChanged(this);
}

void Collider::SetTrigger(bool trigger) {
    // Setting the same value again does not disturb the physics world; the other setters notify on
    // every call.
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    ShapeChanged();
}

void Collider::SetFriction(float f) {
    friction_ = std::clamp(f, 0.f, 1.f);
    ShapeChanged();
}

void Collider::SetBounciness(float b) {
    bounciness_ = std::clamp(b, 0.f, 1.f);
    ShapeChanged();
}

// The walk starts at the collider's own object and goes up, so the nearest body wins. A disabled
// body is passed over rather than ending the search: with one on the parent and an enabled one on
// the grandparent, the grandparent's is returned.
Rigidbody* Collider::attachedRigidbody() const {
    // Called for every contact callback: walks the components in place, building no list.
    for (const Transform* t = &gameObject().transform(); t; t = t->parent())
        for (const auto& comp : t->gameObject().components())
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->isActiveAndEnabled())
                return rb;
    return nullptr;
}

// ---- Box ----

void BoxCollider::SetSize(const Vector3& size) {
    // Keeps the half extents non-negative, which the clamp in ClosestPoint needs for its lower
    // limit to stay below the upper one.
    size_ = glm::abs(size);
    ShapeChanged();
}

void BoxCollider::SetCenter(const Vector3& center) {
    center_ = center;
    ShapeChanged();
}

ColliderShape BoxCollider::WorldShape() const {
    const Transform& t = gameObject().transform();
    ColliderShape s;
    s.type = ColliderShape::Type::Box;
    s.center = t.TransformPoint(center_);
    s.rotation = t.rotation();
    // The absolute scale lets a mirrored object keep a valid box: size 4 under scale -3 gives a
    // half extent of 6.
    s.halfExtents = size_ * AbsScale(t) * 0.5f;
    return s;
}

Vector3 BoxCollider::ClosestPoint(const Vector3& p) const {
    ColliderShape s = WorldShape();
    // The conjugate of a unit quaternion is its inverse, so this brings p into the box's own axes,
    // where clamping each axis finds the nearest point. A point inside is unchanged by the clamp
    // and comes back as p, up to rounding.
    Vector3 local = glm::conjugate(s.rotation) * (p - s.center);
    local = glm::clamp(local, -s.halfExtents, s.halfExtents);
    return s.center + s.rotation * local;
}

Bounds BoxCollider::bounds() const {
    ColliderShape s = WorldShape();
    return {s.center, RotatedExtents(s.rotation, s.halfExtents)};
}

// ---- Sphere ----

void SphereCollider::SetRadius(float r) {
    radius_ = std::max(r, 0.f);
    ShapeChanged();
}

void SphereCollider::SetCenter(const Vector3& center) {
    center_ = center;
    ShapeChanged();
}

ColliderShape SphereCollider::WorldShape() const {
    const Transform& t = gameObject().transform();
    ColliderShape s;
    s.type = ColliderShape::Type::Sphere;
    s.center = t.TransformPoint(center_);
    s.rotation = t.rotation();
    // A sphere cannot stretch, so the largest axis scale applies to all directions: radius 0.5
    // under scale (1, 2, 3) becomes 1.5.
    s.radius = radius_ * MaxComponent(AbsScale(t));
    return s;
}

Vector3 SphereCollider::ClosestPoint(const Vector3& p) const {
    ColliderShape s = WorldShape();
    Vector3 d = p - s.center;
    float len = glm::length(d);
    // Also covers p at the exact centre, where len is 0 and the division below would fail.
    if (len <= s.radius) return p;
    return s.center + d * (s.radius / len);
}

Bounds SphereCollider::bounds() const {
    ColliderShape s = WorldShape();
    return {s.center, Vector3(s.radius)};
}

// ---- Capsule ----

void CapsuleCollider::SetRadius(float r) {
    radius_ = std::max(r, 0.f);
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
    height_ = std::max(h, 0.f);
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    // direction_ indexes the scale vector in WorldShape, so it must stay within 0 to 2.
    direction_ = std::clamp(axis, 0, 2);
    ShapeChanged();
}

void CapsuleCollider::SetCenter(const Vector3& center) {
    center_ = center;
    ShapeChanged();
}

ColliderShape CapsuleCollider::WorldShape() const {
    const Transform& t = gameObject().transform();
    Vector3 sc = AbsScale(t);
    float axial = sc[direction_];
    // The two axes across the capsule, wrapping past z: for direction 1 these are z and x. The
    // larger one keeps the cross-section round.
    float radial = std::max(sc[(direction_ + 1) % 3], sc[(direction_ + 2) % 3]);
    ColliderShape s;
    s.type = ColliderShape::Type::Capsule;
    s.center = t.TransformPoint(center_);
    s.rotation = t.rotation();
    s.axis = direction_;
    s.radius = radius_ * radial;
    // The caps take one radius off each end. Height 2 and radius 0.5 at unit scale leave 0.5; if x
    // is scaled by 2 the radius grows to 1 and nothing is left, so the shape becomes a sphere.
    s.halfSegment = std::max(height_ * axial * 0.5f - s.radius, 0.f);
    return s;
}

Vector3 CapsuleCollider::ClosestPoint(const Vector3& p) const {
    ColliderShape s = WorldShape();
    Vector3 dir = s.rotation * AxisVector(s.axis);
    // A capsule is all points within the radius of its inner segment, so the rest is the sphere
    // case around q.
    Vector3 q = ClosestOnSegment(p, s.center - dir * s.halfSegment, s.center + dir * s.halfSegment);
    Vector3 d = p - q;
    float len = glm::length(d);
    if (len <= s.radius) return p;
    return q + d * (s.radius / len);
}

Bounds CapsuleCollider::bounds() const {
    ColliderShape s = WorldShape();
    Vector3 dir = s.rotation * AxisVector(s.axis);
    // The segment reaches abs(dir) * halfSegment along each world axis, and the round caps add the
    // same radius on all of them.
    return {s.center, glm::abs(dir) * s.halfSegment + Vector3(s.radius)};
}

// ---- Mesh ----

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<uint32_t> indices) {
    // Moved in before the loop, because the index checks compare against the new vertex count.
    vertices_ = std::move(vertices);
    indices_.clear();
    // Writing the test as i + 2 avoids unsigned underflow on an empty list and leaves out a
    // trailing partial triangle: 5 indices yield one triangle.
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        // One bad index drops its whole triangle, so the remaining indices stay in groups of three
        // and can be used unchecked.
        if (indices[i] >= vertices_.size() || indices[i + 1] >= vertices_.size() ||
            indices[i + 2] >= vertices_.size())
            continue;
        indices_.insert(indices_.end(), {indices[i], indices[i + 1], indices[i + 2]});
    }
    // ColliderShape carries no vertices, so two meshes under the same transform compare equal;
    // this counter tells them apart. It is raised before the notification so the physics world
    // sees the new value.
    ++meshVersion_;
    ShapeChanged();
}

ColliderShape MeshCollider::WorldShape() const {
    const Transform& t = gameObject().transform();
    ColliderShape s;
    s.type = ColliderShape::Type::Mesh;
    s.center = t.position();
    s.rotation = t.rotation();
    // Signed, unlike the primitives' scale, so a mirrored mesh stays mirrored.
    s.scale = t.lossyScale();
    return s;
}

Vector3 MeshCollider::ClosestPoint(const Vector3& p) const {
    const Transform& t = gameObject().transform();
    // A mesh without triangles returns p itself.
    Vector3 best = p;
    float bestD = std::numeric_limits<float>::max();
    // Tests each triangle and transforms its corners again on each call, so the cost grows with
    // the triangle count.
    for (size_t i = 0; i + 2 < indices_.size(); i += 3) {
        Vector3 q = ClosestOnTriangle(p, t.TransformPoint(vertices_[indices_[i]]),
                                      t.TransformPoint(vertices_[indices_[i + 1]]),
                                      t.TransformPoint(vertices_[indices_[i + 2]]));
        float d = glm::dot(q - p, q - p);
        if (d < bestD) {
            bestD = d;
            best = q;
        }
    }
    return best;
}

Bounds MeshCollider::bounds() const {
    const Transform& t = gameObject().transform();
    if (vertices_.empty()) return {t.position(), Vector3(0.f)};
    // Starting from a real vertex keeps the object's origin out of the box when the mesh lies away
    // from it.
    Bounds b{t.TransformPoint(vertices_[0]), Vector3(0.f)};
    for (const Vector3& v : vertices_)
        b.Encapsulate(t.TransformPoint(v));
    return b;
}

// ---- Bounds, RaycastHit ----

bool Bounds::Contains(const Vector3& p) const {
    Vector3 lo = min(), hi = max();
    return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& o) const {
    // Boxes that merely touch count as intersecting.
    Vector3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
    return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z &&
           a1.z >= b0.z;
}

void Bounds::Encapsulate(const Vector3& p) {
    // Both corners are read before center and extents are overwritten, since they describe the old
    // box. On one axis, centre 0 and extent 1 grown to reach 3 give corners -1 and 3, so centre 1
    // and extent 2.
    Vector3 lo = glm::min(min(), p), hi = glm::max(max(), p);
    center = (lo + hi) * 0.5f;
    extents = (hi - lo) * 0.5f;
}

Transform* RaycastHit::transform() const {
    return collider ? &collider->transform() : nullptr;
}

}  // namespace engine
