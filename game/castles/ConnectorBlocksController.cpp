/*
 * Breaks the joint in one call: the bricks are loosened first, then the listed characters standing
 * higher than the blow are hurt and thrown.
 */
#include "game/castles/ConnectorBlocksController.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "game/castles/CastleBrick.h"
#include "game/units/Player.h"

namespace game {

void ConnectorBlocksController::EnableOtherBricksRB(float force, const engine::Vector3& pos,
                                                    float radius) {
    for (CastleBrick* b : bricks)
        if (b) b->EnableBrick(0.f);
    for (Player* p : players) {
        if (!p || !p->gameObject().activeInHierarchy() || !p->enabled()) continue;
        // Strictly above: with `pos.y` at 4, a character at 4 is spared.
        if (p->transform().position().y <= pos.y) continue;
        p->GetHit(1.f, true);
        if (engine::Rigidbody* rb = p->character.rigidbody)
            rb->AddExplosionForce(force, pos, radius);
    }
}

}  // namespace game
