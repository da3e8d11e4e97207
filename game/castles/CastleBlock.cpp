/*
 * Manages one block of a castle: showing it, its archers and its bricks. Archers sit in `players`,
 * and maxCapacity limits how many from the front of that list are in use, so the two must change
 * together. Most methods walk that front part and act on archers whose object is shown; some also
 * require the Player component to be enabled.
 */
#include "game/castles/CastleBlock.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/SmallVector.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/random/Random.h"
#include "game/castles/CastleBrick.h"
#include "game/castles/Roof.h"
#include "game/framework/PopUpAnimator.h"
#include "game/units/Player.h"

namespace game {

namespace {

// The object that stands for an archer being shown or hidden.
engine::GameObject& ObjectOf(const Player* p) {
    // Shown or hidden is judged by myObject where it is set, otherwise by the Player's own object.
    return p->myObject ? *p->myObject : p->gameObject();
}

}  // namespace

void CastleBlock::ActivateBlock(bool isUp) {
    // Tested before the block is activated, since afterwards it would no longer look hidden. A
    // block that is already active plays no effect.
    if (!gameObject().activeSelf()) PlayUpgradingEffect();
    if (auto* pop = GetComponent<PopUpAnimator>())
        pop->Enabled(true, isUp);
    else
        gameObject().SetActive(true);
}

void CastleBlock::PlayUpgradingEffect() {
    if (upgradeArmyEffect) upgradeArmyEffect->Play();
}

void CastleBlock::ActivatePlayers(int count, int block, bool isUp) {
    // Asking for 5 archers in a block with 3 players activates 3; a count of 0 or less activates
    // none.
    count = std::min<int>(count, static_cast<int>(players.size()));
    for (int i = 0; i < count; ++i) {
        Player* p = players[static_cast<size_t>(i)];
        if (!p) continue;
        // The check comes before Initialize and Enable so that it sees the archer as it was. The
        // effect plays only for an upgrade that brings in an archer not yet shown.
        if (isUp && !ObjectOf(p).activeInHierarchy()) PlayUpgradingEffect();
        p->Initialize();
        p->myBlock = block;
        p->Enable(!isUp);
    }
}

void CastleBlock::UpgradeGears() {
    for (Player* p : players)
        if (p) p->UpgradeGear();
}

// Being shown is enough here, while ActivatePlayerExplosive also requires the archer to be
// enabled.
bool CastleBlock::IsPlayersAbleToActivateExplosives() const {
    if (maxCapacity == 0) return false;
    for (size_t i_ = 0; i_ < ArcherCount(); ++i_) {
        Player* p = players[i_];
        if (!p) continue;
        if (ObjectOf(p).activeInHierarchy()) return true;
    }
    return false;
}

void CastleBlock::ActivatePlayerExplosive() {
    for (size_t i_ = 0; i_ < ArcherCount(); ++i_) {
        Player* p = players[i_];
        if (!p) continue;
        if (ObjectOf(p).activeInHierarchy() && p->enabled()) p->ActivateExplosive(true);
    }
}

void CastleBlock::DisablePlayersExplosives() {
    for (size_t i_ = 0; i_ < ArcherCount(); ++i_) {
        Player* p = players[i_];
        if (!p) continue;
        // Doesn't ask for an enabled component, so an archer switched off while still shown loses
        // its effect too.
        if (ObjectOf(p).activeInHierarchy()) p->DisableExplosivesEffect();
    }
}

void CastleBlock::SetPlayersRigidbody(bool isEnabled) {
    for (size_t i_ = 0; i_ < ArcherCount(); ++i_) {
        Player* p = players[i_];
        if (!p) continue;
        if (ObjectOf(p).activeInHierarchy()) p->EnableRigidbody(isEnabled);
    }
}

bool CastleBlock::IsThereActivePlayers() const {
    if (maxCapacity == 0) return false;
    for (size_t i_ = 0; i_ < ArcherCount(); ++i_) {
        Player* p = players[i_];
        if (!p) continue;
        if (ObjectOf(p).activeInHierarchy() && p->enabled()) return true;
    }
    return false;
}

// Draws a random archer in two rounds: first among those shown without a target, then, if there
// are none, among those shown and enabled. With archers 0, 1 and 2 shown and 1 already having a
// target, the draw is between 0 and 2. It doesn't mark the chosen one. An empty result is also 0,
// so callers must check that index before using it.
int CastleBlock::ChooseArcher() const {
    engine::SmallVector<int, 32> candidates;
    for (size_t i_ = 0; i_ < ArcherCount(); ++i_) {
        Player* p = players[i_];
        if (!p) continue;
        if (ObjectOf(p).activeInHierarchy() && !p->hasTarget)
            candidates.push_back(static_cast<int>(i_));
    }
    if (candidates.empty()) {
        for (size_t i_ = 0; i_ < ArcherCount(); ++i_) {
            Player* p = players[i_];
            if (!p) continue;
            if (ObjectOf(p).activeInHierarchy() && p->enabled())
                candidates.push_back(static_cast<int>(i_));
        }
    }
    if (candidates.empty()) return 0;
    return candidates[static_cast<size_t>(
        engine::Random::Range(0, static_cast<int>(candidates.size())))];
}

engine::Vector3 CastleBlock::GetArcherTargetToHit() const {
    int i = ChooseArcher();
    // A block without any archer answers with its own position instead of failing.
    if (static_cast<size_t>(i) >= players.size() || !players[static_cast<size_t>(i)])
        return transform().position();
    return players[static_cast<size_t>(i)]->transform().position();
}

// Chooses as GetArcherTargetToHit does, but returns the transform itself, so the caller can follow
// the archer as it moves. The const_cast is needed because the fallback hands out this block's own
// transform from a const method.
engine::Transform* CastleBlock::GetMiddleArcherTarget() const {
    int i = ChooseArcher();
    if (static_cast<size_t>(i) >= players.size() || !players[static_cast<size_t>(i)])
        return &const_cast<CastleBlock*>(this)->transform();
    return &players[static_cast<size_t>(i)]->transform();
}

// Hits the archers within capacity that are shown and enabled. The capacity is held between 0 and
// the list's size, so the copied range stays inside the vector: a capacity of 4 with 3 players
// copies 3.
void CastleBlock::KillPlayers() {
    // A copy: a dying archer may leave the list.
    std::vector<Player*> archers(
        players.begin(),
        players.begin() +
            std::min<ptrdiff_t>(static_cast<ptrdiff_t>(players.size()), std::max(maxCapacity, 0)));
    for (Player* p : archers)
        if (p && ObjectOf(p).activeInHierarchy() && p->enabled()) p->GetHit(100.f, false);
}

void CastleBlock::ClearPlayer(Player* p) {
    auto it = std::find(players.begin(), players.end(), p);
    // A null or unknown player is only logged, with the name of its grandparent object if it has
    // one; the list and the capacity stay as they are.
    if (it == players.end() || !p) {
        std::string grand = "";
        if (p && p->transform().parent() && p->transform().parent()->parent())
            grand = p->transform().parent()->parent()->gameObject().name;
        engine::Log::Info("Couldn't Find " + (p ? p->gameObject().name : std::string("null")) +
                          " from block " + grand);
        return;
    }
    players.erase(it);
    // Erasing moves later archers one place forward, so without this an archer beyond the capacity
    // would slip into use. With 5 players and a capacity of 3, removing the second leaves 4
    // players and a capacity of 2, which covers the former first and third.
    --maxCapacity;
}

int CastleBlock::GetDisabledBricksCount() const {
    int n = 0;
    for (const CastleBrick* b : bricks)
        if (b && !b->enabled()) ++n;
    return n;
}

// Resets only bricks whose component is disabled, the same ones GetDisabledBricksCount counts.
void CastleBlock::ResetBlocks() {
    for (CastleBrick* b : bricks)
        if (b && !b->enabled()) b->Reset();
}

// Unlike ResetBlocks, this takes each brick in the list whether it is enabled or not, and moves it
// to the destroyed bricks' layer.
void CastleBlock::EnableBricks() {
    for (CastleBrick* b : bricks) {
        if (!b) continue;
        b->gameObject().layer = kDestroyedBricksLayer;
        b->EnableBrick(100.f);
    }
    // A roof left hanging over the rubble of its castle would float there.
    if (roof) roof->ActivateRoof();
}

}  // namespace game
