#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include "game/core/Types.h"

namespace game {

class ShieldTimer;

namespace framework {
class ButtonClick;
}

// The match interface: the before-game screen (level number, coin counter, upgrade shop, play
// control), the in-match frame, and the coin figures of the end panels. The scene builder sets
// the element fields; empty ones are skipped.
class UIManager : public engine::Component {
  public:
    static inline engine::Ref<UIManager> instance;

    // Reached in subsystems built elsewhere; an empty entry is skipped.
    struct Seams {
        // Castle.FindFirstActivePlayers on the player's, then the opponent's castle.
        std::function<void()> findFirstActivePlayers;
        // The first-match hint: hides the drag hint, shows the first tutorial text and hand and
        // starts the swipe tutorial. Without it the hint counts as shown.
        std::function<void()> startFirstMatchHint;
    };
    static inline Seams seams;

    // Screens and texts.
    engine::GameObject *beforeGameCanvas = nullptr, *afterGameCanvas = nullptr,
                       *InGameCanvas = nullptr;
    engine::GameObject* dragToMove = nullptr;
    engine::ui::Text* level_T = nullptr;
    engine::ui::Text *levelWinCoins_T = nullptr, *levelLoseCoins_T = nullptr;

    // The upgrade shop: rows castle, archers (the characters' health) and arrows.
    engine::ui::Text *castleLevel_T = nullptr, *archersLevel_T = nullptr, *arrowsLevel_T = nullptr;
    engine::ui::Text *castleCurLevel_T = nullptr, *archersCurLevel_T = nullptr,
                     *arrowsCurLevel_T = nullptr;
    engine::ui::Text *castlePrice_T = nullptr, *archersPrice_T = nullptr, *arrowsPrice_T = nullptr;
    engine::GameObject *castle_activeShadow = nullptr, *castle_deactiveShadow = nullptr,
                       *archers_activeShadow = nullptr, *archers_deactiveShadow = nullptr,
                       *arrows_activeShadow = nullptr, *arrows_deactiveShadow = nullptr;
    framework::ButtonClick *castle_BC = nullptr, *archers_BC = nullptr, *arrows_BC = nullptr;
    engine::GameObject *castleCoins_O = nullptr, *archersCoins_O = nullptr,
                       *arrowsCoins_O = nullptr;
    engine::ui::Text* coins_T = nullptr;
    int coins = 0;     // the figure the counter shows
    int newCoins = 0;  // the figure it counts towards
    bool changeMoney = false;
    engine::GameObject* upgradeCards = nullptr;
    engine::ui::RectTransform *winCoinsStartPos = nullptr, *loseCoinsStartPos = nullptr,
                              *coinIcon = nullptr;
    int moneyCount = 0;
    bool isWin = false;
    int oldUpgradeLevel = 0;

    // The seconds left of the player's character shields and of its castle's dome.
    ShieldTimer* shieldTimer = nullptr;
    ShieldTimer* castleShieldTimer = nullptr;

    // Match state of the HUD.
    float playerEnergy = 0.f;
    float playerEnergyIncreaseSpeed = 0.f;
    bool IsGameStarted = false;

    // Called by the match preparation: level text, shop texts and prices, energy 0.
    void SetUpUIs();
    // Bound to the play control: starts StartGameController.
    void StartGame();
    engine::Routine StartGameController();
    // Called by the end routine of the match.
    void EndGameBefore(bool win);
    void EndGameAfter();

    // The shop.
    void UpgradeCastle();
    void UpgradeCharactersHealth();
    void UpgradeArchersCount();
    void UpgradeArrows();
    void CheckUpgradables();
    // Starts counting the shown balance towards the match controller's.
    void UpdateCoins();
    // The character shields of `side` were raised: the player's shield figure starts again
    // from attackerShieldDuration.
    void ResetShieldTimer(PlayerType side);

    // Whether the first-match hint has been shown (or this build has none).
    static bool FirstHintDone();
    // "1.1", "2", "0.75": a value with at most `decimals` decimals and no trailing zeros.
    static std::string ShortNumber(float value, int decimals = 2);

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    void SetRow(engine::GameObject* activeShadow, engine::GameObject* deactiveShadow,
                framework::ButtonClick* button, bool buyable);
    void SetPrice(engine::ui::Text* price, engine::GameObject* coinIcon,
                  engine::GameObject* activeShadow, engine::GameObject* deactiveShadow,
                  framework::ButtonClick* button, bool atMax, int value);
    void SendUpgradeEvent(const char* type, int level);
    void FillShopTexts();
    void ShowCoins();
};

}  // namespace game
