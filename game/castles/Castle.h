#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "game/core/Types.h"

namespace game {

class Player;

// The root of one castle. When it starts it lists every character below it and sets the
// castles controller's maxLevelCoin from the ones that are alive.
class Castle : public engine::Component {
  public:
    std::vector<Player*> players;
    std::vector<Player*> firstPlayers;

    void FindFirstActivePlayers() {}
    void ControlAlivePlayer(PlayerType) {}

  protected:
    void Start() override;
};

}  // namespace game
