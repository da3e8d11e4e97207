#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {

// Turns `constrainedObject` so that its aim axis points at the weighted sources, blended with
// its animated rotation by `weight`. Runs after the animator (LateUpdate, added after it).
class AimConstraint : public Component {
  public:
    struct Source {
        Transform* transform = nullptr;
        float weight = 1.f;
    };
    Transform* constrainedObject = nullptr;
    std::vector<Source> sources;
    float weight = 0.f;
    Vector3 aimAxis{-1, 0, 0};
    Vector3 upAxis{0, 0, 1};
    float minAngle = -180.f, maxAngle = 180.f;

    // The world rotation that points aimAxis at `target` from `from`, keeping upAxis near +y.
    static Quaternion AimRotation(const Vector3& from, const Vector3& target,
                                  const Vector3& aimAxis, const Vector3& upAxis);

  protected:
    void LateUpdate() override;
};

// Follows the weighted blend of several parents (ground, hand, back for a carried object).
// Each source keeps the offset the object had to it when the constraint was activated.
class ParentConstraint : public Component {
  public:
    struct Source {
        Transform* transform = nullptr;
        float weight = 0.f;
        Vector3 positionOffset{0.f};
        Quaternion rotationOffset{1, 0, 0, 0};
    };
    std::vector<Source> sources;
    float weight = 1.f;

    void SetSourceWeight(int index, float w);
    // Stores the object's current pose relative to each source as that source's offset.
    void CaptureOffsets();

  protected:
    void LateUpdate() override;
};

}  // namespace engine
