/*
 * Two constraints that run in LateUpdate and write world transforms from weighted sources: one
 * turns an object to aim at their average position, the other carries its own object along with
 * them. Both skip sources that are null or have no positive weight, and leave the object alone
 * when none remains.
 */
#include "engine/anim/Constraints.h"

#include "engine/core/GameObject.h"

namespace engine {

Quaternion AimConstraint::AimRotation(const Vector3& from, const Vector3& target,
                                      const Vector3& aimAxis, const Vector3& upAxis) {
    Vector3 dir = math::Normalized(target - from);
    // With both points equal there is no direction to look along.
    if (dir == Vector3(0.f)) return math::kIdentity;
    // Frame that maps local axes to world: aim -> dir, up -> as close to world up as possible.
    Quaternion look = math::LookRotation(dir, math::kUp);  // +z -> dir, +y -> up-ish
    Quaternion axes = math::LookRotation(math::Normalized(aimAxis), math::Normalized(upAxis));
    // Read from right to left: the inverse takes aimAxis to +z and upAxis towards +y, then look
    // turns +z onto dir.
    return look * glm::inverse(axes);
}

void AimConstraint::LateUpdate() {
    if (!constrainedObject || weight <= 0.f || sources.empty()) return;
    Vector3 target(0.f);
    float total = 0.f;
    for (auto& s : sources)
        if (s.transform && s.weight > 0.f) {
            target += s.transform->position() * s.weight;
            total += s.weight;
        }
    if (total <= 0.f) return;
    // Weights needn't add up to 1: sources at x = 0 and x = 4 with weights 1 and 3 give 12 / 4 =
    // 3.
    target /= total;
    Quaternion aimed = AimRotation(constrainedObject->position(), target, aimAxis, upAxis);
    Quaternion current = constrainedObject->rotation();
    constrainedObject->SetRotation(math::Slerp(current, aimed, math::Clamp01(weight)));
}

void ParentConstraint::SetSourceWeight(int i, float w) {
    if (i >= 0 && i < static_cast<int>(sources.size())) sources[i].weight = w;
}

// LateUpdate applies these offsets in reverse, so a source captured here reproduces the present
// pose. With the default offsets the object would snap onto the source.
void ParentConstraint::CaptureOffsets() {
    Transform& t = transform();
    for (auto& s : sources) {
        if (!s.transform) continue;
        s.positionOffset = s.transform->InverseTransformPoint(t.position());
        s.rotationOffset = glm::inverse(s.transform->rotation()) * t.rotation();
    }
}

void ParentConstraint::LateUpdate() {
    Vector3 pos(0.f);
    Quaternion rot = math::kIdentity;
    float total = 0.f;
    bool first = true;
    for (auto& s : sources) {
        if (!s.transform || s.weight <= 0.f) continue;
        Vector3 p = s.transform->TransformPoint(s.positionOffset);
        Quaternion q = s.transform->rotation() * s.rotationOffset;
        pos += p * s.weight;
        total += s.weight;
        // Running average: each rotation is blended in by its share of the weight so far. Weights
        // 1, 1 and 2 give factors of 1/2 for the second and 2/4 for the third.
        rot = first ? q : math::Slerp(rot, q, s.weight / total);
        first = false;
    }
    if (total <= 0.f) return;
    Transform& t = transform();
    t.SetPosition(math::Lerp(t.position(), pos / total, weight));
    t.SetRotation(math::Slerp(t.rotation(), rot, weight));
}

}  // namespace engine
