#include "game/units/Character.h"

#include "engine/render/MeshRenderer.h"

namespace game {

engine::Material* SkinnedMesh::sharedMaterial() const {
    return parts.empty() || !parts.front() ? nullptr : parts.front()->material;
}

void SkinnedMesh::SetSharedMaterial(engine::Material* m) {
    for (engine::MeshRenderer* r : parts)
        if (r) r->material = m;
}

void SkinnedMesh::Flash(float seconds) {
    for (engine::MeshRenderer* r : parts)
        if (r) r->Flash(seconds);
}

void RagDoll::EnableRagdoll(bool /*isEnabled*/) {
    // The limbs keep the template's set-up: dead characters play their death pose.
}

}  // namespace game
