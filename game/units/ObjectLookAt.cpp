/*
 * Turns its node toward the main camera in LateUpdate and keeps just the negated pitch; without a
 * camera at Awake, the lookup is repeated there, doing nothing until one exists.
 */
#include "game/units/ObjectLookAt.h"

#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/render/Camera.h"

namespace game {

void ObjectLookAt::Awake() {
    tr = &transform();
    if (engine::Camera* c = engine::Camera::main()) cam = &c->transform();
}

void ObjectLookAt::LateUpdate() {
    if (!cam) {
        engine::Camera* c = engine::Camera::main();
        if (!c) return;
        cam = &c->transform();
    }
    tr->LookAt(cam->position());
    engine::Vector3 e = engine::math::EulerAngles(tr->rotation());
    tr->SetEulerAngles(engine::Vector3(-e.x, 0.f, 0.f));
}

}  // namespace game
