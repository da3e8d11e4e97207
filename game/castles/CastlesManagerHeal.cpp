// Healing a castle: the fallen bricks of its most damaged block go back with their pop, every
// shown block glows green, and the castle gets its health back up to its start health.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "game/castles/CastleBlock.h"
#include "game/castles/CastlesManager.h"
#include "game/core/Abilities.h"
#include "game/core/MatchStats.h"
#include "game/framework/DamageIndicator.h"

namespace game {

namespace {
// Pixels below the top of the screen where the heal's figure starts at the highest.
constexpr float kFigureBelowTop = 190.f;
}  // namespace

float CastlesManager::HealGain(PlayerType side) const {
    const float health = Health(side);
    const float startHealth = StartHealth(side);
    if (health <= 0.f) return 0.f;
    // Health never passes the start health, so the bar ends exactly full.
    return std::clamp(startHealth - health, 0.f, kCastleHealAmount);
}

void CastlesManager::Heal(PlayerType source) {
    if (Health(source) <= 0.f) return;  // a destroyed castle is not rebuilt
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
    const char* cue = AbilityOf(CardType::Heal).cue;
    if (cue && chosen < blocks.size() && blocks[chosen])
        engine::audio::PlayCueAt(cue, blocks[chosen]->transform().position());

    for (CastleBlock* b : blocks) {
        if (!b || !b->gameObject().activeInHierarchy() || !b->healVfx) continue;
        b->healVfx->SetActive(true);
        if (auto* glow = b->healVfx->GetComponent<engine::ParticleSystem>()) glow->Play();
    }

    const float gain = HealGain(source);
    if (gain > 0.f) SetHealth(source, gain);
    engine::Transform* canvas = Side(source).canvas;
    DamageIndicator* di = DamageIndicator::Find();
    engine::Camera* cam = engine::Camera::main();
    if (di && canvas && cam) {
        engine::Vector3 at = cam->WorldToScreenPoint(canvas->position());
        // Under the health bar, so that its rise stays on the screen.
        at.y = std::min(at.y, static_cast<float>(engine::Screen::height) - kFigureBelowTop);
        std::string text = "+";
        text += std::to_string(static_cast<int>(std::trunc(gain)));
        if (at.z > 0.f) di->Show(at, text, DamageIndicator::ColorType::Green);
    }
    if ((chosen == 6 || chosen == 7) && chosen < blocks.size() && blocks[chosen] &&
        blocks[chosen]->cbcCollider)
        blocks[chosen]->cbcCollider->SetEnabled(true);
    ++MatchStats::current.of(source).heal;
}

}  // namespace game
