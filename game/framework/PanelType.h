#pragma once

namespace game {

// The screens of the game scene.
enum class PanelType : int {
    menu = 0,
    game = 1,
    win = 2,
    lose = 3,
    level = 4,
    coins = 5,
    settings = 6
};

// Name of a panel type as the log writes it ("settings").
const char* PanelTypeName(PanelType type);

}  // namespace game
