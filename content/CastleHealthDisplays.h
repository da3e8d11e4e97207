#pragma once

namespace game {
class CastlesManager;
}

namespace content {

// The health display floating over each castle: a bar in the side's colour with the figure on
// it, a white blink while it drops and a pulse on each hit. The player's carries a round
// emblem, the opponent's a diamond, so the sides differ in shape as well as colour.
void BuildCastleHealthDisplays(game::CastlesManager& cm);

}  // namespace content
