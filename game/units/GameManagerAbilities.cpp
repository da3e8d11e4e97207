// The match controller's side of the abilities: the level gates, the characters' shields and
// their timer, and healing the walking characters. Each operation serves both sides.
#include "engine/audio/AudioSystem.h"
#include "engine/base/SmallVector.h"
#include "game/core/Abilities.h"
#include "game/core/GameManager.h"
#include "game/core/GlobalSettings.h"
#include "game/core/LevelManager.h"
#include "game/core/MatchStats.h"
#include "game/units/Player.h"
#include "game/units/UnitKinds.h"

namespace game {

namespace {

int LevelNumber() {
    LevelManager* lm = LevelManager::Find();
    return lm ? lm->level : 0;
}

// The walking characters of a side that the shield and the heal reach, with the count that
// gates each list (none for the player's attackers, which are always looked at).
struct UnitList {
    const std::vector<Player*>& units;
    bool inPlay;
};

template <class F>
void ForEachWalker(const GameManager& gm, PlayerType side, F&& f) {
    const bool player = side == PlayerType::Player;
    const UnitList lists[] = {
        {kAttackerKind.PoolOf(gm, side), player || kAttackerKind.CountOf(gm, side) > 0},
        {kMiddleArcherKind.PoolOf(gm, side), kMiddleArcherKind.CountOf(gm, side) > 0},
        {kGiantKind.PoolOf(gm, side), kGiantKind.CountOf(gm, side) > 0},
    };
    for (const UnitList& list : lists) {
        if (!list.inPlay) continue;
        // A copy: a character may leave its list while it is served.
        engine::SmallVector<Player*, 64> units;
        for (Player* p : list.units)
            units.push_back(p);
        for (Player* p : units)
            if (p && p->IsAvailableToGetAttacked()) f(*p);
    }
}

}  // namespace

bool GameManager::CanUseCastleShieldBooster() const {
    return LevelNumber() >= GlobalSettings::Get().minLevelToActivateCastleShield;
}

bool GameManager::CanUseExplosiveArrowsBooster() const {
    return LevelNumber() >= GlobalSettings::Get().minLevelToActivateExplosiveArrows;
}

bool GameManager::CanUseHealBooster() const {
    return LevelNumber() >= GlobalSettings::Get().minLevelToActivateHeal;
}

bool GameManager::CanUseLogBooster() const {
    return LevelNumber() >= GlobalSettings::Get().minLevelToActivateLog;
}

void GameManager::SetShield(PlayerType type, bool enable) {
    ForEachWalker(*this, type, [enable](Player& p) { p.SetCharacterShield(enable); });
    if (!enable) return;
    engine::RoutineHandle& timer = Side(type).shieldTimer;
    StopRoutine(timer);
    timer = StartRoutine(AttackerShieldTimer(type));
    ++MatchStats::current.of(type).shield;
    if (const char* cue = AbilityOf(CardType::Shield).cue) engine::audio::PlayCue(cue);
    if (seams.resetShieldTimer) seams.resetShieldTimer(type);
}

engine::Routine GameManager::AttackerShieldTimer(PlayerType source) {
    co_await engine::WaitForSeconds{GlobalSettings::Get().attackerShieldDuration};
    SetShield(source, false);
}

void GameManager::Heal(PlayerType source) {
    const float amount = GlobalSettings::Get().healAmount;
    ForEachWalker(*this, source, [amount](Player& p) { p.GetHealed(amount); });
}

}  // namespace game
