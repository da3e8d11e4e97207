// The giant: one at a time from the side's giant node, walking at the other side's units and
// castle with a triple blow.
#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/base/Check.h"
#include "engine/core/GameObject.h"
#include "game/core/Abilities.h"
#include "game/units/Player.h"
#include "game/units/UnitKinds.h"

namespace game {

using engine::Vector3;

namespace {

bool Ready(const GameManager& gm, PlayerType source) {
    if (!gm.CanSendGiants(source)) return false;
    const auto& list = kGiantKind.PoolOf(gm, source);
    return std::any_of(list.begin(), list.end(), IsFreeMember);
}

engine::Routine Activate(GameManager& gm, PlayerType source) {
    const bool player = source == PlayerType::Player;
    UnitSide side = kGiantKind.Of(gm, source);
    auto it = std::find_if(side.pool.begin(), side.pool.end(), IsFreeMember);
    if (it == side.pool.end()) co_return;
    Player* giant = *it;
    giant->SetEnabled(false);
    engine::Transform* parent = side.anchor;
    if (!KF_CHECK(parent != nullptr, "a giant starts at its side's giant node")) co_return;
    Vector3 at = parent->position();
    at.y = 1.f;
    parent->SetPosition(at);
    giant->transform().SetPosition(at);
    // The opponent's giant faces along its node; the player's keeps the facing it had.
    if (!player) giant->transform().SetRotation(parent->rotation());
    giant->Initialize();
    side.count += 1;
    giant->Enable(false);
    if (const char* cue = AbilityOf(CardType::Giant).cue) engine::audio::PlayCueAt(cue, at);
    for (CharacterType kind : {CharacterType::Attacker, CharacterType::MiddleArcher,
                               CharacterType::Cannonier, CharacterType::Giant})
        gm.UpdateAttackersTarget(source, kind);
    co_return;
}

}  // namespace

const UnitKind kGiantKind{
    .kind = CharacterType::Giant,
    .name = "giant",
    .sent = true,
    .card = CardType::Giant,
    .activeLimit = 2,
    .poolPerSide = 3,
    .blockIsPoolIndex = true,
    .templates = {&GlobalSettings::playerGiant, &GlobalSettings::enemyGiant},
    .templateNames = {"playerGiant", "enemyGiant"},
    .pools = {&GameManager::playerGiants, &GameManager::enemyGiants},
    .counts = {&GameManager::activeGiantCountPlayer, &GameManager::activeGiantCountEnemy},
    .senders = {&GameManager::playerGiantSender, &GameManager::enemyGiantSender},
    .anchors = {&GameManager::giantPlayerParent, &GameManager::giantEnemyParent},
    .sentStat = &SideStats::giant,
    .ready = Ready,
    .activate = Activate,
    .speedFields = {&Character::runSpeed, &Character::turnSpeed},
    .speedSettings = {&GlobalSettings::giantRunSpeed, &GlobalSettings::giantTurnSpeed},
    .update = [](Player& p) { p.ManageGiant(); },
};

}  // namespace game
