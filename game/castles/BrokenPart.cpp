/*
 * Deals 1 damage when a collision begins with an object that is tagged "Player" and also has a
 * Player component; other contacts are ignored.
 */
#include "game/castles/BrokenPart.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "game/units/Player.h"

namespace game {

void BrokenPart::OnCollisionEnter(const engine::Collision& collision) {
    if (!collision.gameObject || !collision.gameObject->CompareTag("Player")) return;
    if (Player* p = collision.gameObject->GetComponent<Player>()) p->GetHit(1.f, true);
}

}  // namespace game
