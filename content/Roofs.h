#pragma once

#include "content/CastleLayout.h"
#include "game/core/Types.h"

namespace engine {
class Transform;
}
namespace game {
class Roof;
}

namespace content {

// Builds the roof of one block under `block` (whose origin sits at `blockOrigin` in the
// castle's frame): the roof piece with its body, trigger and `Roof`, the whole model, the
// pre-broken model of twelve tiles (hidden, each with a body, a collider, `BrokenPart` and an
// `ObjectCleaner`), and, for the player's castle, the see-through volume under it. Everything
// is made here, at set-up: a falling roof creates nothing.
game::Roof* BuildRoof(const RoofSpec& spec, game::PlayerType side, engine::Transform& block,
                      const engine::Vector3& blockOrigin);

}  // namespace content
