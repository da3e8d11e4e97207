#pragma once

#include <cstdint>

namespace game {

// A fingerprint of the running match: where the bricks, characters and arrows are and what
// state they are in, both castles' health, the player's energy and the coin balance. Positions
// count to the millimetre, angles to a thousandth. Objects are summed, not chained, so the
// order the world keeps them in does not matter. Two runs that hash alike played alike.
uint64_t MatchStateHash();

}  // namespace game
