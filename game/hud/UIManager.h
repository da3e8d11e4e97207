#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/Types.h"

namespace game {

class ShieldTimer;
class GameManager;

// What each shop row says: the purchase in a player's words and numbers (now -> next), and a
// second line under it.
struct ShopRowTexts {
    std::string castle, castleDetail;
    std::string health, healthDetail;
    std::string arrows, arrowsDetail;
};

namespace framework {
class ButtonClick;
}
class Cards;
class PopUpAnimator;

// The match interface: the before-game screen (level number, coin counter, upgrade shop, play
// control), the in-match HUD (energy gauge, the eight ability buttons on their cards, feedback
// texts), and the coin figures and coin flight of the end panels. The scene builder sets the
// element fields; empty ones are skipped. The abilities' costs, checks and operations are
// their rows in game/core/Abilities.h.
class UIManager : public engine::Component {
  public:
    static inline engine::Ref<UIManager> instance;
    // The scene's UIManager, for callers that cannot do without one: a missing one stops
    // the program with its name (engine::Require).
    static UIManager& Get() { return engine::Require(instance, "UIManager"); }
    // Null without one: only for callers that also run in scenes without it.
    static UIManager* Find() { return instance.get(); }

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
    // Seconds between the end panel showing and the coins taking off (the reveal of its figure).
    float coinFlightDelay = 0.5f;
    bool isWin = false;
    int oldUpgradeLevel = 0;

    // The seconds left of the player's character shields and of its castle's dome.
    ShieldTimer* shieldTimer = nullptr;
    ShieldTimer* castleShieldTimer = nullptr;

    // The end-panel coin flight: OnReached fires as each coin but the last lands, OnCompleted
    // as the last lands (both add the coin's share to the counter, see ChangeMoneyText).
    engine::Event<> OnReached, OnCompleted;

    // The in-match HUD.
    Cards* cards = nullptr;
    std::vector<PopUpAnimator*> energyParts;  // the gauge's segments, one per energy point
    engine::ui::Image* energy_I = nullptr;
    engine::ui::Text* energy_T = nullptr;
    std::array<engine::ui::Text*, 4> feedBacks{};
    int lastFeed = 0;

    // The eight ability buttons: backs shown when usable / not usable, the button, and the
    // cost texts.
    engine::GameObject *attackers_activeBack = nullptr, *attackers_deactiveBack = nullptr;
    engine::GameObject *explosives_activeBack = nullptr, *explosives_deactiveBack = nullptr;
    engine::GameObject *sendArchers_activeBack = nullptr, *sendArchers_deactiveBack = nullptr;
    engine::GameObject *sendGiant_activeBack = nullptr, *sendGiant_deactiveBack = nullptr;
    engine::GameObject *heal_activeBack = nullptr, *heal_deactiveBack = nullptr;
    engine::GameObject *log_activeBack = nullptr, *log_deactiveBack = nullptr;
    engine::GameObject *cannonier_activeBack = nullptr, *cannonier_deactiveBack = nullptr;
    engine::GameObject *shield_activeBack = nullptr, *shield_deactiveBack = nullptr;
    framework::ButtonClick *attackers_BC = nullptr, *explosives_BC = nullptr,
                           *sendArchers_BC = nullptr, *sendGiant_BC = nullptr, *heal_BC = nullptr,
                           *log_BC = nullptr, *cannonier_BC = nullptr, *shield_BC = nullptr;
    engine::ui::Text *attackers_T = nullptr, *attackers_next_T = nullptr;
    engine::ui::Text *explosives_T = nullptr, *explosives_next_T = nullptr;
    engine::ui::Text *sendArchers_T = nullptr, *sendArchers_next_T = nullptr;
    engine::ui::Text *sendGiant_T = nullptr, *sendGiant_next_T = nullptr;
    engine::ui::Text *heal_T = nullptr, *heal_next_T = nullptr;
    engine::ui::Text *log_T = nullptr, *log_next_T = nullptr;
    engine::ui::Text *cannonier_T = nullptr, *cannonier_next_T = nullptr;
    engine::ui::Text *shield_T = nullptr, *shield_next_T = nullptr;
    // The heal card's figure: what a heal would give back now, dimmed when that is nothing
    // (the card stays playable).
    engine::ui::Text* heal_gain_T = nullptr;
    void ShowHealGain(float gain);
    // Each frame of a match: the figure follows the player's castle.
    void RefreshHealGain();

    // Energy, 0 to 10 points.
    float playerEnergy = 0.f;
    int oldPlayerEnergy = 0;  // whole points last shown
    float playerEnergyIncreaseSpeed = 0.f;
    bool pauseTimer = false;  // filling waits while the gauge is redrawn after spending
    engine::RoutineHandle energyPartsNumerator;

    bool IsGameStarted = false;
    // Which abilities this scene offers (the log, cannoneers and shields always are).
    bool isExplosiveArrowsOpened = true, isSendArmyOpened = true, isGiantOpened = true,
         isSendArchersOpened = true, isHealOpened = true;
    // Ready flags: the button is usable now. A press clears its flag first, so a second press
    // in the same frame does nothing.
    bool attackersOnce = false, giantOnce = false, archersOnce = false, explosivesOnce = false,
         healOnce = false, logOnce = false, cannonierOnce = false, shieldOnce = false;

    // Cool-downs that lock an ability while above 0 (the tutorial locks and opens them step by
    // step; no other match sets them), and whether the player may use any ability.
    float attackersTime = 0.f, explosivesTime = 0.f, shieldTimeCastle = 0.f,
          shieldDurationBetweenUsePlayer = 0.f;
    bool canInputPlayer = true;
    // On the tutorial level only this card may be used (the step that points at it); -1: none.
    int tutorialCard = -1;

    // The first-match hint (swipe, then use a card) and the upgrade hint: texts 0..3 and hands
    // 0..2 (hand 1 is placed on the card it points at). Set by the scene; empty ones are skipped.
    std::array<engine::GameObject*, 4> tutTexts{};
    std::array<engine::GameObject*, 3> hands{};
    bool swipeTut = false, cardTut = false, upgradeTut = false;
    bool controlCards = true, controlEnergy = false;
    float startPosY = 0.f, deltaY = 0.f;

    // The left-handed layout: the hand of cards and the next-card icon change sides. It follows
    // the player's setting; the HUD applies it on its next frame.
    bool leftHandedLayout = false;
    std::vector<engine::ui::RectTransform*> mirroredNodes;  // nodes whose x flips with the layout

    // Called by the match preparation: level text, shop texts and prices, energy 0.
    void SetUpUIs();
    // Bound to the play control: starts StartGameController.
    void StartGame();
    engine::Routine StartGameController();
    // Called by the end routine of the match.
    void EndGameBefore(bool win);
    void EndGameAfter();

    // The shop. Each row's headline is in the *Level_T text, its second line in *CurLevel_T.
    static ShopRowTexts ShopRows(const GameManager& gm);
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

    // Energy and abilities.
    void CheckBoosters();
    void SendArmy();
    void SetExplosiveArrow();
    void SendGiant();
    void SendArchers();
    void IncreaseHealth();
    void LaunchLog();
    void SendCannoneers();
    void SetShields();
    void SetFeedBack(FeedBacks type);
    // A press on a greyed card: a short text says why it did nothing (nothing when no match
    // runs or a tutorial step holds the input).
    void RefusedPress(CardType card);
    // Why the card cannot be used now, in a player's words; empty when it can, or when no
    // reason is the player's to act on (the match is not running, input is held).
    std::string RefusalText(CardType card);
    void SetInput(bool value);

    // The end-panel coin flight: coins fly from the shown panel's figure to the counter, and
    // each landing adds its share of the match payout to the counter.
    void MoveMoneys();
    void ChangeMoneyText();
    // What the match paid: the win's level coins, or a third of the castles' figure.
    int MatchPayout() const;

    // The tutorial's versions of the abilities (each acts once, guarded by its ready flag).
    void SendArmyTutorial();
    void SetExplosiveArrowTutorial();
    void ActivateCastleSheildTutorial();
    void AttackersSetShieldTutorial();
    // Re-evaluates the buttons after the tutorial changed a cool-down.
    void ResetTimers();

    // The hints, run by the frame update.
    void StartFirstMatchHint();
    void SwipeTut();
    void CardTut();
    void UpgradeTut();
    // Whether the upgrade hint is due: a later level, the first hint done, the second not.
    static bool UpgradeHintDue();

    // Whether the first-match hint has been shown.
    static bool FirstHintDone();
    // "1.1", "2", "0.75": a value with at most `decimals` decimals and no trailing zeros.
    static std::string ShortNumber(float value, int decimals = 2);

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    // One ability's button and texts (its rules are its row in game/core/Abilities.h).
    struct BoosterView;
    BoosterView View(CardType card);
    // The ability's cool-down has run out (the archers' and the giant's buttons carry the
    // tutorial's castle and character shields, so their locks are the shields').
    bool CooledDown(CardType card) const;
    // A press of the card's button: spends its cost and uses it for the player.
    void UseBooster(CardType card);
    void EnergyStep();
    engine::Routine EnergyPartsController();
    // Shows `text` in the next feedback slot; a refusal is drawn in its own colour.
    void ShowFeedback(const std::string& text, bool refusal);
    // Rises and fades the shown feedback texts, each over 1.2 s (no allocation a text).
    void FeedbackStep();
    void AnimateFeedback(size_t slot);
    void ApplyLayout();
    void WriteCosts();
    void HookFlightEvents();
    std::array<engine::Vector2, 4> feedRest_{};
    std::array<engine::Vector4, 4> feedColor_{};
    std::array<float, 4> feedAge_{-1.f, -1.f, -1.f, -1.f};  // seconds shown; below 0: hidden
    std::array<bool, 4> feedRestKnown_{};

    bool tutorialArmySent_ = false, tutorialExplosivesSet_ = false, tutorialDomeRaised_ = false;
    std::vector<int> payoutShares_;  // what each landing coin of the flight adds
    int landed_ = 0;
    bool flightPending_ = false;  // the end panel will fly the payout once it is shown
    float flightWait_ = 0.f;
    std::vector<engine::Connection> flightBindings_;
    bool mirrored_ = false;

    void SetRow(engine::GameObject* activeShadow, engine::GameObject* deactiveShadow,
                framework::ButtonClick* button, bool buyable);
    void SetPrice(engine::ui::Text* price, engine::GameObject* coinIcon,
                  engine::GameObject* activeShadow, engine::GameObject* deactiveShadow,
                  framework::ButtonClick* button, bool atMax, int value);
    void SendUpgradeEvent(const char* type, int level);
    void FillShopTexts();
    void WriteShopRows();
    void ShowCoins();
    int coinTicks_ = 0;  // rises of the counter in the current run
};

}  // namespace game
