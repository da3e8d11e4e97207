#pragma once

#include <cstdint>

#include "engine/core/Transform.h"

namespace content {

// The world around the field: low-poly trees, bushes and rocks on the meadow and a few clouds
// drifting in the sky, all placed by a generator of its own seeded from the level's scenery
// seed (never the match's), so a seed always grows the same landscape. Nothing stands on the
// field or behind the player's castle where the cameras look from. Every kind shares one mesh
// and one material, so the whole landscape costs one draw per kind.
void DressScenery(uint32_t seed, engine::Transform& parent);

// How many props of each kind DressScenery places (tests and benchmarks).
struct SceneryCounts {
    int trees = 0, bushes = 0, rocks = 0, clouds = 0;
};
SceneryCounts PlannedSceneryCounts();

// The ground kept clear of scenery, in world x and z: the field, its margin, and the strip
// behind the player's castle the cameras look across.
bool InSceneryFreeZone(float x, float z);

}  // namespace content
