/*
 * Turns its own transform with the player's drag, through input events subscribed on enabling; a
 * press, release or cancel puts it back to no rotation.
 */
#include "game/shooting/Projectile.h"

#include <algorithm>

#include "game/shooting/InputManager.h"

namespace game {

void Projectile::OnEnable() {
    // Subscriptions leave when the component is disabled.
    InputManager& im = InputManager::Get();
    Subscribe(im.OnDownPlayer, [this](float x, float y) { OnDown(x, y); });
    Subscribe(im.OnDragPlayer, [this](float x, float y) { OnDrag(x, y); });
    Subscribe(im.OnUpPlayer, [this](float x, float y) { OnUp(x, y); });
    Subscribe(im.OnCancelPlayer, [this](float x, float y) { OnUp(x, y); });
}

void Projectile::OnDown(float, float) {
    rot = engine::Vector3(0.f);
    transform().SetLocalRotation(engine::math::kIdentity);
}

void Projectile::OnUp(float, float) {
    rot = engine::Vector3(0.f);
    transform().SetLocalRotation(engine::math::kIdentity);
}

void Projectile::OnDrag(float x, float y) {
    const engine::Vector3 e = transform().localEulerAngles();
    // Each drag adds to the present angles, y to pitch and x to yaw, within fixed limits: from the
    // reset angles of 0, a drag of (0, 0) already gives 290 and 270.
    rot.x = std::clamp(e.x - rotationSpeed * y, 290.f, 350.f);
    rot.y = std::clamp(e.y + rotationSpeed * x, 270.f, 350.f);
    rot.z = e.z;
    transform().SetLocalEulerAngles(rot);
}

}  // namespace game
