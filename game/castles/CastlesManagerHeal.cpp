// Healing a castle: the fallen bricks of its most damaged block go back with their pop, every
// shown block glows green, and the castle gets its health back up to its start health.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "game/castles/CastleBlock.h"
#include "game/castles/CastlesManager.h"
#include "game/core/MatchStats.h"
#include "game/hud/DamageIndicator.h"

namespace game {

void CastlesManager::Heal(PlayerType source) {
    const bool player = source == PlayerType::Player;
    float& health = player ? playerHealth : enemyHealth;
    const float startHealth = player ? playerStartHP : enemyStartHp;
    if (health <= 0.f) return;  // a destroyed castle is not rebuilt
    std::vector<CastleBlock*>& blocks = Blocks(source);

    // The block with the most fallen bricks, the lowest on a tie; every block takes part.
    size_t chosen = 0;
    int most = -1;
    for (size_t i = 0; i < blocks.size(); ++i) {
        const int fallen = blocks[i] ? blocks[i]->GetDisabledBricksCount() : 0;
        if (fallen > most) {
            most = fallen;
            chosen = i;
        }
    }
    if (chosen < blocks.size() && blocks[chosen]) blocks[chosen]->ResetBlocks();

    for (CastleBlock* b : blocks) {
        if (!b || !b->gameObject().activeInHierarchy() || !b->healVfx) continue;
        b->healVfx->SetActive(true);
        if (auto* glow = b->healVfx->GetComponent<engine::ParticleSystem>()) glow->Play();
    }

    // Health never passes the start health, so the bar ends exactly full.
    const float gain = std::clamp(startHealth - health, 0.f, kCastleHealAmount);
    if (gain > 0.f) SetHealth(source, gain);
    if (DamageIndicator* di = DamageIndicator::instance.get()) {
        engine::Transform* canvas = player ? playerCanvas : enemyCanvas;
        std::string text = "+";
        text += std::to_string(static_cast<int>(std::trunc(gain)));
        if (canvas) di->Show(canvas->position(), text, DamageIndicator::ColorType::Green, true);
    }
    if ((chosen == 6 || chosen == 7) && chosen < blocks.size() && blocks[chosen] &&
        blocks[chosen]->cbcCollider)
        blocks[chosen]->cbcCollider->SetEnabled(true);
    ++MatchStats::current.of(source).heal;
}

}  // namespace game
