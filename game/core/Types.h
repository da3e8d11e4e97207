#pragma once

#include <cstddef>

#include "game/framework/PanelType.h"

// Enumerations shared across the game. Plain integer values from 0: they are stored in scenes,
// assets and saves by number.
namespace game {

enum class PlayerType : int { Player = 0, AI = 1 };

// The side facing `side`.
constexpr PlayerType Opposite(PlayerType side) {
    return side == PlayerType::Player ? PlayerType::AI : PlayerType::Player;
}
// `side` as an index into what is kept per side: [Player, AI].
constexpr std::size_t SideIndex(PlayerType side) {
    return side == PlayerType::Player ? 0 : 1;
}

enum class CharacterType : int {
    Archer = 0,
    Attacker = 1,
    Giant = 2,
    MiddleArcher = 3,
    Cannonier = 4
};

enum class TargetType : int { Character = 0, Castle = 1, Archer = 2, Giant = 3, Cannoneer = 4 };

enum class AttackerState : int { Idle = 0, Run = 1, Shield = 2, Fight = 3, Die = 4 };

enum class Difficulty : int { Beginner = 0, Easy = 1, Normal = 2, Hard = 3 };

enum class CoinsResource : int { Kill = 0, Win = 1 };

// The HUD's feedback texts.
enum class FeedBacks : int { SendArmy = 0, ShieldUp = 1, SetExplosives = 2, SetCastleShield = 3 };

enum class CardType : int {
    Giant = 0,
    Army = 1,
    Cannoneer = 2,
    Log = 3,
    Shield = 4,
    Explosives = 5,
    Archers = 6,
    Heal = 7
};

}  // namespace game
