#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"

namespace engine {
class ParticleSystem;
class Collider;
}  // namespace engine

namespace game {

class Player;
class CastleBrick;
class Roof;

// One storey of a castle: its bricks and the archers standing on it. The first `maxCapacity`
// entries of `players` are the block's archers (maxCapacity <= players.size()).
class CastleBlock : public engine::Component {
  public:
    int maxCapacity = 0;
    std::vector<Player*> players;
    std::vector<CastleBrick*> bricks;
    int bricksCount = 0;
    engine::ParticleSystem* upgradeArmyEffect = nullptr;
    engine::Collider* cbcCollider = nullptr;
    engine::GameObject* healVfx = nullptr;
    Roof* roof = nullptr;  // the roof the block carries, if any; it comes down with the block

    // Shows the block (with its pop-in when isUp); plays the upgrade effect if it was hidden.
    void ActivateBlock(bool isUp);
    void PlayUpgradingEffect();
    // Initialises and shows the first `count` archers; `block` is this block's index.
    void ActivatePlayers(int count, int block, bool isUp);
    void UpgradeGears();
    bool IsPlayersAbleToActivateExplosives() const;
    void ActivatePlayerExplosive();
    void DisablePlayersExplosives();
    void SetPlayersRigidbody(bool isEnabled);
    bool IsThereActivePlayers() const;
    // World position (node) of a random archer, preferring those without a target of their own.
    engine::Vector3 GetArcherTargetToHit() const;
    engine::Transform* GetMiddleArcherTarget() const;
    void KillPlayers();
    // Removes `p` from `players` and shrinks maxCapacity (logged when `p` is not on the block).
    void ClearPlayer(Player* p);
    int GetDisabledBricksCount() const;
    void ResetBlocks();
    // Moves every brick to the destroyed-castle layer and releases it with force 100; the
    // block's roof comes down too.
    void EnableBricks();

    // Physics layer of the bricks of a destroyed castle.
    static constexpr int kDestroyedBricksLayer = 16;

  private:
    int ChooseArcher() const;
    // The archers are the first maxCapacity entries of `players`.
    size_t ArcherCount() const {
        return std::min(players.size(), static_cast<size_t>(std::max(maxCapacity, 0)));
    }
};

}  // namespace game
