#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace game {

class CastleBrick;
class Player;

// Bricks that join two blocks, with the characters standing on them.
class ConnectorBlocksController : public engine::Component {
  public:
    std::vector<CastleBrick*> bricks;
    std::vector<Player*> players;

    // Releases every brick without a push; characters above `pos` take 1 damage through their
    // shield and an explosion push.
    void EnableOtherBricksRB(float force, const engine::Vector3& pos, float radius);
};

}  // namespace game
