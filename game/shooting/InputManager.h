#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "game/core/Types.h"

namespace game {

// Desktop shortcuts that send units of either side. The unit abilities fill the entries they
// provide when they come up; an empty entry makes its key do nothing.
struct DebugUnitKeys {
    std::function<void(PlayerType)> sendGiant;
    std::function<void(PlayerType)> sendArchers;
    std::function<void(PlayerType)> sendAttackers;
    std::function<void(PlayerType)> launchLog;
    std::function<void(PlayerType)> sendCannoneers;
};

// Turns the player's one-finger touch into press, drag and release events, and raises the
// same three events for the opponent from its reload and aim clocks, so that both castles are
// driven through one interface. The two sides run at the same time, each on its own clock.
class InputManager : public engine::Component {
  public:
    // A press, drag or release: a drag carries the finger movement (negated), the others (0, 0).
    using Touch = std::function<void(float x, float y)>;
    using TouchEvent = engine::Event<float, float>;

    static inline engine::Ref<InputManager> instance;  // the first one that wakes
    // The scene's InputManager, for callers that cannot do without one: a missing one stops
    // the program with its name (engine::Require).
    static InputManager& Get() { return engine::Require(instance, "InputManager"); }
    // Null without one: only for callers that also run in scenes without it.
    static InputManager* Find() { return instance.get(); }
    static inline bool IsGameStarted = false;
    static inline DebugUnitKeys debugKeys;

    TouchEvent OnDownPlayer, OnDragPlayer, OnUpPlayer;
    // The system took the player's press away mid-aim (a gesture of its own, the page hidden):
    // the aim is dropped, nothing is shot.
    TouchEvent OnCancelPlayer;
    TouchEvent OnDownAI, OnDragAI, OnUpAI;
    int id = 0;  // pointer asked about the UI this frame
    bool isAlreadyDown = false;
    bool isFinishedAim = true;
    bool isEnded = false;  // true while input runs
    bool usePlayerAlternativeInput = false;
    bool IgnoreMouseUpTut = true;
    bool AIInput = false;
    // The opponent keeps its aim but looses nothing while set (the tutorial's first swipe).
    bool aiHoldsFire = false;
    bool PlayerInput = false;
    float standardAimDuration = 10.f;
    float playerReleaseDuration = 0.f;
    float playerAimDuration = 0.f;
    float aiReleaseDuration = 0.f;
    float aiAimDuration = 0.f;
    float standardPlayerReleaseDuration = 0.f;
    float standardAIReleaseDuration = 0.f;
    float playerAlternativeAimDuration = 0.f;
    float playerReloadLength = 0.f;  // the whole of the reload now running (for its gauge)

    // Opens input for both sides (once per match, outside the tutorial): subscribes the castles
    // controller, lets the player's touches through and starts the opponent 2 s later.
    void StartGetInput(bool setTo);
    // The player's explosive shot: a press now, then a drag each frame and a release once
    // standardAimDuration has run out, with no finger involved.
    void StartExplosivesInput();
    void SetAIInput(bool setTo) { AIInput = setTo; }
    void SetPlayerInput(bool setTo) { PlayerInput = setTo; }

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    engine::Routine AIStartInputTimer(float t);
    void DebugKeys();
    void GetInputs();
    void ReleasePlayer();
    // Fires the player's release and counts the volley if it loosed an arrow.
    void LooseVolley();
    // No archer left: the player's input closes for the match.
    void LockPlayer();
    void CancelPlayer();
    void ManageAlternativeInput();
    void ManageAIInputs();

    engine::RoutineHandle aiStartTimer_;
};

}  // namespace game
