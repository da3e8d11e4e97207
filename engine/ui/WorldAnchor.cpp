#include "engine/ui/WorldAnchor.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void WorldAnchor::LateUpdate() {
    Camera* cam = Camera::main();
    auto* rect = GetComponent<RectTransform>();
    if (!cam || !rect || !target) return;
    Vector3 p = cam->WorldToScreenPoint(target->position() + worldOffset);
    // Shown while the target node is; z is the depth in front of the camera, and behind it
    // the projection folds over.
    bool shown = p.z > 0.f && target->gameObject().activeInHierarchy();
    rect->transform().SetLocalScale(shown ? Vector3(1.f) : Vector3(0.f));
    if (p.z > 0.f) rect->SetScreenPosition(Vector2(p.x, p.y) + screenOffset);
}

}  // namespace engine::ui
