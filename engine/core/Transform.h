#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/BlockPool.h"
#include "engine/math/Math.h"

namespace engine {

class GameObject;

// Position, rotation and scale of a GameObject relative to its parent. World values are
// computed from the chain of parents when first read after a change and kept until the next
// change of this transform or of a parent.
class Transform {
  public:
    // From the pool: a thing that gets its first child in a match (an arrow stuck in a
    // brick) reaches no heap.
    using Children = std::vector<Transform*, PoolAllocator<Transform*>>;

    explicit Transform(GameObject* owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *owner_; }

    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    void SetLocalPosition(const Vector3& p) {
        localPosition_ = p;
        Changed();
    }
    void SetLocalRotation(const Quaternion& q) {
        localRotation_ = q;
        Changed();
    }
    void SetLocalScale(const Vector3& s) {
        localScale_ = s;
        Changed();
    }
    Vector3 localEulerAngles() const;
    void SetLocalEulerAngles(const Vector3& degrees);

    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 lossyScale() const;
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& q);
    Vector3 eulerAngles() const;
    void SetEulerAngles(const Vector3& degrees);
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 forward() const { return rotation() * math::kForward; }
    Vector3 up() const { return rotation() * math::kUp; }
    Vector3 right() const { return rotation() * math::kRight; }

    Matrix4 localToWorldMatrix() const;
    Matrix4 worldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const;
    Vector3 InverseTransformDirection(const Vector3& d) const;

    void Translate(const Vector3& delta) { SetPosition(position() + delta); }
    void Rotate(const Vector3& eulerDegrees);  // in local space
    void LookAt(const Vector3& worldPoint, const Vector3& up = math::kUp);

    // Goes up whenever the world pose may have changed (this transform or a parent was set), so
    // a reader that keeps the count it last saw can skip a transform that did not move. Read
    // the pose after reading the count.
    uint64_t changeCount() const { return changeCount_; }

    Transform* parent() const { return parent_; }
    // Keeps the world pose when worldPositionStays, else keeps the local values.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    const Children& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const;
    Transform* Find(const std::string& name) const;  // direct child by name, or a/b/c path
    Transform* root();
    bool IsChildOf(const Transform* other) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }

  private:
    friend class GameObject;
    friend class World;
    // This transform and every descendant must compute their world values again.
    void Changed();
    void Refresh() const;

    GameObject* owner_;
    Transform* parent_ = nullptr;
    Children children_;
    Vector3 localPosition_{0.f};
    Quaternion localRotation_{1, 0, 0, 0};
    Vector3 localScale_{1.f};
    // World values, valid while !stale_. A stale transform has only stale descendants, so a
    // change stops walking down at the first stale child.
    mutable Matrix4 world_{1.f};
    mutable Quaternion worldRotation_{1, 0, 0, 0};
    mutable Vector3 worldScale_{1.f};
    mutable bool stale_ = true;
    uint64_t changeCount_ = 0;
};

}  // namespace engine
