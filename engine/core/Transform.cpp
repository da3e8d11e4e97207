/*
 * Works out world poses from local ones only when they are asked for. Changed marks a transform
 * and its descendants stale; the world getters call Refresh, which brings stale ancestors up to
 * date first and caches the result. World setters convert their value into the parent's space and
 * go through the local setters. Both halves rest on one rule: below a stale transform, every
 * descendant is stale too.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

void Transform::Changed() {
    ++changeCount_;
    // The descendants are already stale, so the walk can stop here. Clearing stale_ without first
    // refreshing the parent would break this and leave children with old poses.
    if (stale_) return;
    stale_ = true;
    for (Transform* c : children_)
        c->Changed();
}

void Transform::Refresh() const {
    const Matrix4 local = math::TRS(localPosition_, localRotation_, localScale_);
    if (parent_) {
        if (parent_->stale_) parent_->Refresh();
        world_ = parent_->world_ * local;
        worldRotation_ = parent_->worldRotation_ * localRotation_;
        // Multiplied axis by axis, ignoring rotation: scales 2 and 3 on x give 6 even if the child
        // is turned, where the true matrix would shear.
        worldScale_ = parent_->worldScale_ * localScale_;
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    stale_ = false;
}

Vector3 Transform::localEulerAngles() const {
    return math::EulerAngles(localRotation_);
}
void Transform::SetLocalEulerAngles(const Vector3& d) {
    SetLocalRotation(math::Euler(d));
}

Matrix4 Transform::localToWorldMatrix() const {
    if (stale_) Refresh();
    return world_;
}

// Inverted afresh on each call, not cached. It needs a non-zero scale on every axis up the chain,
// as a flattened matrix has no inverse.
Matrix4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

Vector3 Transform::position() const {
    if (!parent_) return localPosition_;
    // Needs only the parent's matrix, so this transform's own cache may stay stale.
    return Vector3(parent_->localToWorldMatrix() * Vector4(localPosition_, 1.f));
}

Quaternion Transform::rotation() const {
    if (!parent_) return localRotation_;
    if (stale_) Refresh();
    return worldRotation_;
}

Vector3 Transform::lossyScale() const {
    if (!parent_) return localScale_;
    if (stale_) Refresh();
    return worldScale_;
}

void Transform::SetPosition(const Vector3& p) {
    // Under an unrotated parent at x = 10 with scale 2, world x = 14 becomes local x = 2.
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const Quaternion& q) {
    // Normalized so that rounding in the product does not build up over repeated calls.
    SetLocalRotation(parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * q) : q);
}

Vector3 Transform::eulerAngles() const {
    return math::EulerAngles(rotation());
}
void Transform::SetEulerAngles(const Vector3& d) {
    SetRotation(math::Euler(d));
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    return Vector3(localToWorldMatrix() * Vector4(p, 1.f));
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    return Vector3(worldToLocalMatrix() * Vector4(p, 1.f));
}

Vector3 Transform::TransformDirection(const Vector3& d) const {
    // Applies rotation only; position and scale leave a direction unchanged.
    return rotation() * d;
}
Vector3 Transform::InverseTransformDirection(const Vector3& d) const {
    return glm::inverse(rotation()) * d;
}

void Transform::Rotate(const Vector3& e) {
    // Multiplying on the right turns about the object's own axes, not the parent's.
    SetLocalRotation(localRotation_ * math::Euler(e));
}

void Transform::LookAt(const Vector3& target, const Vector3& up) {
    Vector3 d = target - position();
    // A target at this position gives no direction to face, so the rotation is kept.
    if (glm::length(d) < 1e-6f) return;
    SetRotation(math::LookRotation(d, up));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // The world pose is read before the move, while parent_ is still the old one. If the world
    // refuses the new parent, nothing is written back.
    Vector3 p = position();
    Quaternion q = rotation();
    Vector3 s = lossyScale();
    if (!owner_->world().SetParent(this, parent)) return;
    if (worldPositionStays) {
        SetPosition(p);
        SetRotation(q);
        // A world scale of 6 under a parent of scale 2 becomes local 3. A zero parent axis cannot
        // be divided by, so the world value is used as it is.
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3(1.f);
        SetLocalScale(Vector3(ps.x != 0 ? s.x / ps.x : s.x, ps.y != 0 ? s.y / ps.y : s.y,
                              ps.z != 0 ? s.z / ps.z : s.z));
    }
}

Transform* Transform::GetChild(int i) const {
    return i >= 0 && i < childCount() ? children_[i] : nullptr;
}

Transform* Transform::Find(const std::string& path) const {
    size_t slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (Transform* c : children_) {
        if (c->gameObject().name != head) continue;
        if (slash == std::string::npos) return c;
        // If the rest of the path fails here, later siblings of the same name are still tried:
        // "arm/hand" finds a hand under a second arm.
        if (Transform* t = c->Find(path.substr(slash + 1))) return t;
    }
    return nullptr;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return t;
}

// The walk starts at this transform, so it counts as a child of itself.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& c = parent_->children_;
    return static_cast<int>(std::find(c.begin(), c.end(), this) - c.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& c = parent_->children_;
    c.erase(std::find(c.begin(), c.end(), this));
    // Clamped after the removal, so index is the final place: in A, B, C, moving A to 1 gives B,
    // A, C. SetAsLastSibling passes 3 there, which becomes 2.
    index = std::clamp(index, 0, static_cast<int>(c.size()));
    c.insert(c.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(parent_->childCount());
}

}  // namespace engine
