#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "game/core/Types.h"

namespace engine {
class Transform;
}

namespace game {

// What shots, logs and blasts strike on the field. The projectiles sit below the units and the
// castles in game/'s order (docs/architecture.md), so they find what they hit through these
// faces, looked up on the object hit (GetComponent / GetComponentInParent); the units and the
// castles implement them. Not a way to reach a controller: see CastleControl for the castles.

// A character (Player).
class StruckUnit : public engine::Component {
  public:
    // Takes `damage` (a raised shield stops it unless `ignoreShield`); answers the node a shot
    // that hit the character sticks in.
    virtual engine::Transform* GetHit(float damage, bool ignoreShield) = 0;
    // Behind its raised shield.
    virtual bool Shielded() const = 0;
    // A castle archer on its storey: a shot stops at it, a blast leaves it to the bricks.
    virtual bool isCastleArcher() const = 0;
};

// A castle brick (CastleBrick).
class StruckBrick : public engine::Component {
  public:
    // Knocks the brick loose with `force`.
    virtual void EnableBrick(float force) = 0;
    // Knocks the brick loose, thrown from a blast of `force` at `pos` reaching `radius`.
    virtual void GetExplosionDamage(float force, const engine::Vector3& pos, float radius) = 0;
};

// A castle's dome (CastleShield).
class StruckDome : public engine::Component {
  public:
    // The side whose castle the dome covers (its own arrows pass through).
    virtual PlayerType Side() const = 0;
    // The flash where a shot hit it.
    virtual void Flash(const engine::Vector3& at) = 0;
};

}  // namespace game
