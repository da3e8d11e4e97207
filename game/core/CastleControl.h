#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "game/core/Types.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class Player;
class StruckUnit;

// The castles controller (CastlesManager) as the folders below it in game/'s order reach it:
// the shots, the units and the input. Castle damage, the castle archers' aim points and the
// castles' targets; the HUD and the bot, above the castles, use CastlesManager itself.
class CastleControl : public engine::Component {
  public:
    // The scene's castles controller, set in its Awake (the first one alive wins, as its own
    // `instance`); null without one.
    static inline engine::Ref<CastleControl> current;

    // Damages the castle of the side opposite to `source` by `amount` bricks.
    virtual void SetCastleHealth(PlayerType source, float amount) = 0;
    // A signed change of the health of `castle`'s castle.
    virtual void SetHealth(PlayerType castle, float value) = 0;
    // The health of `castle`'s castle.
    virtual float Health(PlayerType castle) const = 0;
    // A blast at `at` on `sideHit`'s intact bricks and walking characters within `radius`
    // (all but `spared`); returns the bricks thrown.
    virtual int ExplosionBlast(PlayerType sideHit, const engine::Vector3& at, float radius,
                               float brickForce, const StruckUnit* spared = nullptr) = 0;
    // Wakes (true) or settles (false) the archers' bodies of one castle.
    virtual void EnablePlayersRigidBody(PlayerType source, bool setTo) = 0;
    // A target on the castle opposite to `source` for middle archers and cannoneers.
    virtual engine::Transform* GetBlockPosition(PlayerType source) = 0;
    // A castle archer leaves its block.
    virtual void RemoveBlockArcher(Player* p) = 0;
    // Joins the input events of the aim.
    virtual void SetSubscribers() = 0;
    // Any block of the side's castle has an active archer.
    virtual bool IsThereActivePlayers(PlayerType source) const = 0;
    // Hides the player's aim marker.
    virtual void DisableIndicator() = 0;
    // Tints the player's landing marker with its warning colour (a shot is about to land).
    virtual void WarnAtLanding() = 0;
    // The marker at the end of the player's trajectory, null when the scene has none.
    virtual engine::GameObject* LandingMarker() const = 0;
    // The point `side`'s castle archers aim from, and the target they shoot at.
    virtual engine::GameObject* AimPoint(PlayerType side) const = 0;
    virtual engine::GameObject* AimTarget(PlayerType side) const = 0;
    // The point of `castle`'s castle that the other side's walking attackers head for.
    virtual engine::Transform* AttackersTarget(PlayerType castle) const = 0;

    // The castle abilities (game/core/Abilities.h): the player's request for explosive arrows
    // (served once the last shot's marker is gone), arming a side, whether a side has none
    // armed, and healing a side's castle.
    virtual void ControlExplosive() = 0;
    virtual void SetExplosives(PlayerType source) = 0;
    virtual bool CanActivateExplosives(PlayerType source) const = 0;
    virtual void Heal(PlayerType source) = 0;
};

}  // namespace game
