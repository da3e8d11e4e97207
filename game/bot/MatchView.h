#pragma once

#include <array>
#include <vector>

#include "engine/math/Math.h"
#include "game/core/MatchStats.h"
#include "game/core/Types.h"
#include "game/hud/Tutorial.h"

namespace engine {
class GameObject;
namespace ui {
class RectTransform;
}
}  // namespace engine

namespace game {

// What the screen shows a player in one frame, read from the match's controllers at the bot's
// turn in the frame (it runs first, so it sees the last frame's end). The bot decides from
// this alone; it reaches the controllers only through the finger. Lists keep their capacity
// from frame to frame and make room for every block and pool member the match has, so reading
// it allocates nothing once a match is under way.
struct MatchView {
    // A control on the screen: where a finger taps it, and whether it can take a tap now
    // (shown, popped in to its full size).
    struct Control {
        const engine::GameObject* object = nullptr;  // null: the scene has none
        bool shown = false;
        bool fullSize = false;
        // Its screen position, worked out when asked (a walk up the UI's layout): the bot
        // asks only for the one it taps, in the same turn, with nothing moved in between.
        engine::Vector2 at() const;
        bool tappable() const { return object && shown && fullSize; }
        const engine::ui::RectTransform* rect = nullptr;
    };
    // An ability card as the HUD shows it; in CardType's report order (AbilityCards).
    struct Card {
        const char* name = "";  // as the match report names it
        int SideStats::*count = nullptr;
        bool ready = false;  // lit: affordable and possible now
        Control control;
    };
    // A block of the opponent's castle that is shown, with its manned archers' places.
    struct Block {
        engine::Vector3 position{0.f};
        bool manned = false;
        size_t archersBegin = 0, archersEnd = 0;  // in `archers`
    };
    // A shop row: whether it can be bought, its price and its button.
    struct ShopRow {
        bool affordable = false;
        int price = 0;
        Control control;
    };

    int scene = -1;  // which scene build the screen shows (a new one each load)

    // The match.
    bool hasMatch = false;
    bool prepared = false;  // the progression is read and the balance shown
    bool started = false;
    int coins = 0, levelCoins = 0, savedCoins = 0;
    int castleLevel = 0, healthLevel = 0, arrowsLevel = 0;
    int levelNumber = 0;  // of the save the match plays
    bool tutorialLevel = false;

    // The castles and the field.
    bool hasCastles = false;
    float playerHealth = 0.f, playerStartHealth = 0.f, enemyHealth = 0.f;
    bool enemyDome = false;
    int maxLevelCoin = 0;
    engine::Vector3 aimPoint{0.f};  // where the player's aim marker stands
    bool volleyInFlight = false;    // arrows of the player's last volley still in the air
    int playerBricksFallen = 0, enemyBricksFallen = 0;
    std::vector<Block> enemyBlocks;
    std::vector<engine::Vector3> archers;     // of the blocks, in block order
    std::vector<engine::Vector3> enemyUnits;  // the opponent's walkers on the field

    // The HUD.
    bool hasHud = false;
    std::array<Card, 8> cards{};
    bool shopShown = false;
    ShopRow arrowsRow, castleRow, healthRow;
    int hintedShopRow = -1;  // 0 arrows, 1 castle, 2 health: the row the hint hand points at

    // The tutorial.
    bool hasTutorial = false;
    bool tutorialShown = false;  // its component runs
    bool tutorialEnded = false;
    bool tutorialWaits = false;
    TutorialType step = TutorialType::Wait;
    float swipeSensitivity = 1.f;

    // The player's bow, as its gauge and the aim show it.
    bool hasInput = false;
    bool canShoot = false;  // ready for the next press: reloaded, not aiming, input open
    bool aiming = false;    // a press is held
    bool reloading = false;
    float aimDuration = 0.f;  // how long an aim must be held before a release looses

    // Reads the scene's controllers into `view`, keeping its lists' capacity.
    static void Read(MatchView& view);
};

}  // namespace game
