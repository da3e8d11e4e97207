#pragma once

namespace content {

// The physics layers of the game, in one table. An arrow meets the objects of the other side
// only: the player's weapons (7) pair with the opponent's objects (6), the opponent's weapons
// (8) with the player's objects (12).
namespace layer {
inline constexpr int Default = 0;
inline constexpr int TransparentFX = 1;
inline constexpr int EnemyObjects = 6;   // the opponent's characters and bricks
inline constexpr int PlayerWeapons = 7;  // the player's arrows and bows
inline constexpr int EnemyWeapons = 8;
inline constexpr int Ground = 9;  // the field, and bricks knocked loose by arrows
inline constexpr int PlayerObjects = 12;
inline constexpr int FallenBricks = 16;  // every brick of a destroyed castle
}  // namespace layer

// Names the layers and writes the collision matrix (pairs not listed meet). The side layers
// follow the tuning settings when they exist (GlobalSettings' layer IDs); a set-up in which an
// arrow would meet its own side's objects is reported.
void DeclareLayers();

// The objects layer of a side, as the characters and bricks use it.
int ObjectsLayer(bool playerSide);

}  // namespace content
