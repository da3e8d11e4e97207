#pragma once

#include <array>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Image.h"
#include "game/core/Types.h"

namespace game {

namespace framework {
class ButtonClick;
}

enum class TutorialType {
    Swipe = 0,
    UseAttackers = 1,
    UseExplosiveArrows = 2,
    UseCastleShield = 3,
    UseCharactersShield = 4,
    Wait = 5
};

// Drives the tutorial level step by step: each step pauses the match (time scale 0), shows its
// panel with a hand and a text, waits for the gesture (a downward swipe, then the lift) or the
// step's button, resumes and, after a timed wait, enters the next step. Order: Swipe,
// UseCastleShield, UseExplosiveArrows, Swipe again, UseCharactersShield, UseAttackers, Wait.
// Starts disabled; GameManager::StartGame starts it on the tutorial level through its seams
// (StartTutorial, then the EnableInput routine), and EnableInput enables it.
class Tutorial : public engine::Component {
  public:
    static inline engine::Ref<Tutorial> instance;  // the first one that wakes
    // The scene's Tutorial, for callers that cannot do without one: a missing one stops
    // the program with its name (engine::Require).
    static Tutorial& Get() { return engine::Require(instance, "Tutorial"); }
    // Null without one: only for callers that also run in scenes without it.
    static Tutorial* Find() { return instance.get(); }

    // What the tutorial reaches in subsystems wired elsewhere (content/MatchWiring.cpp).
    struct Seams {
        // The level's scene lets the swipe aim and shoot like a match does: the castles
        // controller's subscriptions and both sides' input cycles, when input first opens.
        std::function<void()> openInput;
        // Sends the player's army whatever the level (the tutorial level opens it early).
        std::function<void(PlayerType side)> sendArmy;
    };
    static inline Seams seams;

    TutorialType ttype = TutorialType::Wait;
    TutorialType nextTutorial = TutorialType::Swipe;
    float resultY = 0.f;  // accumulated downward swipe, reference units (negative)
    float sensitivity = 1.f;
    float lastPositionY = 0.f, deltaY = 0.f;
    bool isTutorialEnded = false;

    engine::GameObject *SwipeCanvas = nullptr, *SendAttackersCanvas = nullptr,
                       *UseExplosiveCanvas = nullptr, *UseCastleCanvas = nullptr,
                       *UseCharactersShieldCanvas = nullptr, *WaitCanvas = nullptr;
    engine::GameObject *swipeText = nullptr, *releaseText = nullptr, *swipeHand = nullptr,
                       *releaseHand = nullptr;
    // The swipe's progress toward kSwipeDistance, filled as the finger moves down.
    engine::ui::Image* swipeProgress = nullptr;
    // The card step's hand: placed on the army card in the hand when the step shows.
    engine::GameObject* cardHand = nullptr;
    // Seconds the opponent holds its fire after the first volley is loosed (its flight).
    float firstVolleyFlight = 2.f;
    // The buttons of the ability steps. The scene may set them (the step panels' own
    // buttons); StartTutorial takes the HUD's for any left empty.
    framework::ButtonClick *attackerButton = nullptr, *explosivesButton = nullptr,
                           *castleShieldButton = nullptr, *characterShieldButton = nullptr;
    float waitTime = 2.f;
    bool wait = true;
    bool lastSwipe = false, isDown = false, isAlreadyDown = false;
    int id = 0;

    // The downward swipe that counts as done, in reference units (the drag scale's reference
    // screen, measured on the screen as it is at each step).
    static constexpr float kSwipeDistance = 150.f;

    // Locks the HUD's abilities and takes the step buttons; the match is then closed until
    // EnableInput opens it.
    void StartTutorial();
    // After `t` seconds of game time: opens input and enters the first swipe step.
    engine::Routine EnableInput(float t);
    // Enters step `t`: its log line, the pause, its panel and, for the ability steps, the
    // button's one-shot operation.
    void SetTutorialType(TutorialType t);
    // Enters `type` after `t` seconds of game time.
    void SetWait(float t, TutorialType type);

    // The operation of an ability step, run by its button's next press.
    void RunOperation(TutorialType step);
    void AttackersOperation();
    void ExplosivesOperation();
    void CastleShieldOperation();
    void CharacterShieldOperation();

  protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

  private:
    engine::Routine StartInputTimer(TutorialType tt);
    engine::Routine OpenFireAfter(float seconds);
    void ShowProgress(float share);
    void PointAtArmyCard();
    bool cardStepPaused_ = false;
    void SwipeStep();
    bool inputOpened_ = false;
    // Each step's log line, built on waking: entering a step builds no string.
    std::array<std::string, 6> stepLines_;
};

const char* TutorialTypeName(TutorialType t);

}  // namespace game
