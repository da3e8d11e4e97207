#pragma once

#include "engine/core/Transform.h"
#include "game/core/Types.h"

namespace content {

// A character's arrow pool in `hand`: nine arrows (three per arrows level, each level a little
// longer and brighter), each with its trigger, its streak, its blast and, for armed arrows,
// its flame. `cannonBalls` makes the pool of a cannoneer instead.
void AddArrowPool(engine::Transform* hand, game::PlayerType side, bool cannonBalls);

// The scene's one pool of wood splinters that plain arrows throw where they stick in a brick.
void BuildSplinters();
// The dust a cannon ball raises where it goes off (one emitter for the scene).
void BuildBlastDust();

}  // namespace content
