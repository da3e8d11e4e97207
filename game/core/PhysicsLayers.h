#pragma once

#include <cstdint>

#include "game/core/Types.h"

// The physics layers of the game, in one table that every reader uses: the collision matrix
// (content/Layers.cpp), the arrows' hit rule, the characters, the bricks and the weapons. An
// arrow meets the objects of the other side only: the player's weapons (7) pair with the
// opponent's objects (6), the opponent's weapons (8) with the player's objects (12).
namespace game::layer {

inline constexpr int Default = 0;
inline constexpr int TransparentFX = 1;
inline constexpr int EnemyObjects = 6;   // the opponent's characters and bricks
inline constexpr int PlayerWeapons = 7;  // the player's arrows and bows
inline constexpr int EnemyWeapons = 8;
inline constexpr int Ground = 9;          // the field, and bricks knocked loose by arrows
inline constexpr int CastleShields = 10;  // the domes: only arrows meet them
inline constexpr int PlayerObjects = 12;
inline constexpr int FallenBricks = 16;  // every brick of a destroyed castle

// The layer of a side's weapons and of its characters and bricks.
constexpr int WeaponsOf(PlayerType side) {
    return side == PlayerType::Player ? PlayerWeapons : EnemyWeapons;
}
constexpr int ObjectsOf(PlayerType side) {
    return side == PlayerType::Player ? PlayerObjects : EnemyObjects;
}
// True when a weapon on layer `weapon` meets an object on layer `object` of the other side.
constexpr bool ArrowMeets(int weapon, int object) {
    return (weapon == PlayerWeapons && object == EnemyObjects) ||
           (weapon == EnemyWeapons && object == PlayerObjects);
}
constexpr uint32_t Mask(int layer) {
    return 1u << layer;
}

}  // namespace game::layer
