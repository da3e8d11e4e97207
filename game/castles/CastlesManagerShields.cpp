// The castle shields: the switches that raise and drop each castle's dome, and the opponent's
// chance to raise its own.
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/random/Random.h"
#include "game/castles/CastleShield.h"
#include "game/castles/CastlesManager.h"
#include "game/core/GameManager.h"
#include "game/core/MatchStats.h"
#include "game/framework/Cues.h"

namespace game {

namespace {
CastleShield* DomeOf(engine::Transform* node) {
    return node ? node->gameObject().GetComponent<CastleShield>() : nullptr;
}
}  // namespace

void CastlesManager::CastleShieldEnabled(PlayerType side, bool IsEnabled) {
    engine::Transform* node = ShieldNode(side);
    if (!node) return;
    engine::GameObject& dome = node->gameObject();
    if (dome.activeSelf() == IsEnabled) return;  // a dome that is up keeps its clock
    dome.SetActive(IsEnabled);
    if (!IsEnabled) return;
    ++MatchStats::current.of(side).castle_shield;
    engine::audio::PlayCueAt(cues::kShieldUp, node->position());
}

void CastlesManager::CheckForEnemyShield() {
    GameManager& gm = GameManager::Get();
    if (!gm.CanUseCastleShieldBooster()) return;
    const int r = engine::Random::Range(0, 10);
    if (useShieldProbability >= r) EnemyCastleShieldEnabled(true);
}

bool CastlesManager::IsCastleShieldUp(PlayerType side) const {
    engine::Transform* node = ShieldNode(side);
    return node && node->gameObject().activeInHierarchy();
}

float CastlesManager::CastleShieldRemaining(PlayerType side) const {
    const CastleShield* dome = DomeOf(ShieldNode(side));
    return dome ? dome->remaining() : 0.f;
}

}  // namespace game
