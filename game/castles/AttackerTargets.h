#pragma once

#include <optional>

#include "engine/core/Transform.h"
#include "game/core/Types.h"

namespace game {

// An attacker the opponent's castle archers can shoot at.
struct TargetInfos {
    engine::Transform* tr = nullptr;  // the attacker's node
    bool isStopped = false;           // standing (no lead needed)
};

// The attacker of the other side's army that `source`'s castle archers should aim at: the
// first available one within 3 units of `source`'s castle point (standing there), else the
// nearest one within 105 units; none when the army list is empty or that unit is not in play.
std::optional<TargetInfos> GetAttackerPosition(PlayerType source);

}  // namespace game
