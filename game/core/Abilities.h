#pragma once

#include <array>
#include <span>
#include <string>

#include "game/core/Types.h"

namespace game {

class GameManager;
class GlobalSettings;

// One of the eight abilities a card stands for, indexed by CardType: what it costs, the level
// that opens it, whether a side may use it now, what it does for a side, and the text the HUD
// shows and the cue it plays. The HUD's buttons, the opponent's clocks, the tutorial, the desktop
// keys and the tests act through these rows; no other list of the abilities exists.
struct Ability {
    CardType card;
    const char* name;  // as the HUD's log names its button
    int cost;          // energy points a press spends
    // The match controller's level gate (open from the setting's level on); null: open at
    // every level. The opponent's clocks ask it; the player's buttons are opened by the scene.
    bool (GameManager::*levelGate)() const;
    // Whether `side` may use it now, the energy aside (fewer than the limit of a unit kind, no
    // explosives armed yet); null: always. False without the controller it asks.
    bool (*possible)(PlayerType side);
    // Uses it for `side`; without the controller it needs, nothing happens.
    void (*use)(PlayerType side);
    // Whether the player's press shakes the device.
    bool haptic;
    // The HUD's feedback text when the player uses it (GlobalSettings), null: none.
    std::string GlobalSettings::*feedback;
    // The sound cue (framework/Cues.h) of a use, for either side, played where it takes
    // effect (the giant where it arrives, the heal at the mended block); null: none at the use
    // (a log sounds as it rolls, an explosive arrow as it bursts).
    const char* cue;
};

// The rows in CardType order: Abilities()[static_cast<int>(card)].card == card.
std::span<const Ability> Abilities();
const Ability& AbilityOf(CardType card);
// True when `side` may use it: its check answers yes (or it has none).
bool Possible(const Ability& a, PlayerType side);

}  // namespace game
