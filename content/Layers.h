#pragma once

#include "game/core/PhysicsLayers.h"

namespace content {

// The layer numbers are the game's one table (game/core/PhysicsLayers.h).
namespace layer = game::layer;

// Names the layers of the table and writes the collision matrix (pairs not listed meet).
void DeclareLayers();

}  // namespace content
