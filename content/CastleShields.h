#pragma once

namespace game {
class CastlesManager;
}

namespace content {

// A dome over each castle, hidden until raised, with the flash an arrow's stopped charge makes
// on it (CastleShields.cpp).
void BuildCastleShields(game::CastlesManager& cm);

}  // namespace content
