#include "game/shooting/InputManager.h"

#include "engine/audio/AudioSystem.h"
#include "engine/base/Log.h"
#include "engine/platform/Input.h"
#include "engine/time/Time.h"
#include "engine/ui/EventSystem.h"
#include "game/core/CastleControl.h"
#include "game/core/Challenge.h"
#include "game/core/DebugKeys.h"
#include "game/core/GlobalSettings.h"
#include "game/core/MatchStats.h"
#include "game/framework/Cues.h"
#include "game/shooting/DeltaScript.h"

namespace game {

using engine::Input;
using engine::KeyCode;
using engine::Time;

void InputManager::Awake() {
    if (instance) return;
    instance = this;
    IsGameStarted = false;  // a new scene starts with input closed
}

void InputManager::Start() {
    const GlobalSettings* gs = &GlobalSettings::Get();
    aiAimDuration = gs->aiAimDuration;
    standardAimDuration = gs->standartAimDuration;
    playerReleaseDuration = 0.f;
    aiReleaseDuration = gs->AIChangeTurnDuration;
    standardPlayerReleaseDuration = gs->standartPlayerChangeTurnDuration;
    standardAIReleaseDuration = gs->standartAIChangeTurnDuration;
    playerAlternativeAimDuration = standardAimDuration;
    IgnoreMouseUpTut = true;
}

void InputManager::StartGetInput(bool setTo) {
    if (CastleControl* cm = CastleControl::current.get()) cm->SetSubscribers();
    IsGameStarted = setTo;
    isEnded = setTo;
    PlayerInput = setTo;
    StopRoutine(aiStartTimer_);
    aiStartTimer_ = StartRoutine(AIStartInputTimer(2.f));
}

engine::Routine InputManager::AIStartInputTimer(float t) {
    while (t > 0.f) {
        t -= Time::deltaTime;
        co_await engine::NextFrame{};
    }
    aiReleaseDuration = 0.f;
    OnDownAI.Invoke(0.f, 0.f);
    aiAimDuration = standardAimDuration;
    AIInput = true;
}

void InputManager::StartExplosivesInput() {
    playerAlternativeAimDuration = standardAimDuration;
    OnDownPlayer.Invoke(0.f, 0.f);
    usePlayerAlternativeInput = true;
}

void InputManager::Update() {
    if (!IsGameStarted || !isEnded) return;
    if (game::DebugKeys::enabled) DebugKeys();
    if (AIInput) ManageAIInputs();
    if (!PlayerInput) return;

    if (usePlayerAlternativeInput) {
        if (playerReleaseDuration <= 0.f)
            ManageAlternativeInput();
        else
            playerReleaseDuration -= Time::deltaTime;
        return;
    }
    // The finger is read during the reload too: a press then aims at once, and its volley
    // leaves when the reload is over (see GetInputs).
    if (playerReleaseDuration > 0.f) {
        playerReleaseDuration -= Time::deltaTime;
        if (playerReleaseDuration <= 0.f) {
            CastleControl* cm = CastleControl::current.get();
            if (cm) cm->DisableIndicator();
            // With no archer left the player cannot shoot again this match.
            if (cm && !cm->IsThereActivePlayers(PlayerType::Player)) {
                LockPlayer();
                return;
            }
            engine::audio::PlayCue(cues::kArchersReady);
        }
    }
    GetInputs();
}

void InputManager::LockPlayer() {
    PlayerInput = false;
    // An aim in progress has no archer to loose: it closes without a marker.
    if (isAlreadyDown) {
        OnUpPlayer.Invoke(0.f, 0.f);
        if (CastleControl* cm = CastleControl::current.get()) cm->DisableIndicator();
    }
    isAlreadyDown = false;
    isFinishedAim = true;
    playerAimDuration = 0.f;
}

void InputManager::DebugKeys() {
    auto press = [](KeyCode key, const std::function<void(PlayerType)>& call, PlayerType side) {
        if (Input::GetKeyDown(key) && call) call(side);
    };
    press(KeyCode::W, debugKeys.sendGiant, PlayerType::AI);
    press(KeyCode::S, debugKeys.sendGiant, PlayerType::Player);
    press(KeyCode::Q, debugKeys.sendArchers, PlayerType::AI);
    press(KeyCode::A, debugKeys.sendArchers, PlayerType::Player);
    press(KeyCode::E, debugKeys.sendAttackers, PlayerType::AI);
    press(KeyCode::D, debugKeys.sendAttackers, PlayerType::Player);
    press(KeyCode::L, debugKeys.launchLog, PlayerType::Player);
    press(KeyCode::F, debugKeys.sendCannoneers, PlayerType::Player);
    press(KeyCode::R, debugKeys.sendCannoneers, PlayerType::AI);
}

void InputManager::GetInputs() {
    id = Input::touchCount() == 1 ? Input::GetTouch(0).fingerId : 0;
    // A press that starts on a button or panel never reaches the aim; one already aiming goes
    // on over the UI. The UI is asked only when its answer can change anything: it walks every
    // canvas, and most frames nothing is pressed.
    const bool uiMatters =
        !isAlreadyDown && (Input::GetMouseButtonDown(0) || (!isFinishedAim && IgnoreMouseUpTut));
    if (uiMatters && (engine::ui::EventSystem::IsPointerOverGameObject(id) ||
                      engine::ui::EventSystem::IsPointerOverGameObject(-1)))
        return;

    if (Input::GetMouseButtonCanceled(0) && isAlreadyDown) {
        CancelPlayer();
        return;
    }
    const float dt = Time::deltaTime;
    if (Input::GetMouseButtonDown(0) && !isAlreadyDown) {
        OnDownPlayer.Invoke(0.f, 0.f);
        isAlreadyDown = true;
        playerAimDuration = 0.f;
    }
    if (Input::GetMouseButton(0) && isAlreadyDown) {
        playerAimDuration += dt;
        DeltaScript* d = DeltaScript::scr.get();
        OnDragPlayer.Invoke(d ? -d->deltaX : 0.f, d ? -d->deltaY : 0.f);
    }
    // A release needs the least aim time and the end of the reload. A lift before both keeps
    // the volley: the aim runs on by itself and the volley leaves the moment both are reached.
    const bool ready = playerReleaseDuration <= 0.f;
    if (Input::GetMouseButtonUp(0) && isAlreadyDown && IgnoreMouseUpTut) {
        if (ready && playerAimDuration >= standardAimDuration)
            ReleasePlayer();
        else
            isFinishedAim = false;
    }
    if (!isFinishedAim && IgnoreMouseUpTut) {
        playerAimDuration += dt;
        OnDragPlayer.Invoke(0.f, 0.f);
        if (ready && playerAimDuration >= standardAimDuration) ReleasePlayer();
    }
}

void InputManager::ReleasePlayer() {
    LooseVolley();
    isAlreadyDown = false;
    isFinishedAim = true;
    playerAimDuration = 0.f;
    playerReleaseDuration = playerReloadLength = GlobalSettings::Get().playerChangeTurnDuration;
}

void InputManager::CancelPlayer() {
    OnCancelPlayer.Invoke(0.f, 0.f);
    isAlreadyDown = false;
    playerAimDuration = 0.f;
}

void InputManager::ManageAlternativeInput() {
    if (playerAlternativeAimDuration <= 0.f) return;
    playerAlternativeAimDuration -= Time::deltaTime;
    OnDragPlayer.Invoke(0.f, 0.f);
    if (playerAlternativeAimDuration <= 0.f) {
        LooseVolley();
        usePlayerAlternativeInput = false;
        playerReleaseDuration = playerReloadLength = standardPlayerReleaseDuration;
    }
}

void InputManager::LooseVolley() {
    // A volley counts when it looses at least one arrow.
    SideStats& mine = MatchStats::current.of(PlayerType::Player);
    const int before = mine.arrowsLoosed;
    OnUpPlayer.Invoke(0.f, 0.f);
    if (mine.arrowsLoosed > before) ++mine.volleys;
}

void InputManager::ManageAIInputs() {
    if (aiHoldsFire) return;
    if (aiReleaseDuration <= 0.f) {
        aiAimDuration -= Time::deltaTime;
        OnDragAI.Invoke(0.f, 0.f);
        if (aiAimDuration <= 0.f) {
            SideStats& theirs = MatchStats::current.of(PlayerType::AI);
            const int before = theirs.arrowsLoosed;
            OnUpAI.Invoke(0.f, 0.f);
            if (theirs.arrowsLoosed > before) ++theirs.volleys;
            aiReleaseDuration = standardAIReleaseDuration;
        }
        return;
    }
    // The challenge stretches or shortens the reload by running its clock slower or faster.
    aiReleaseDuration -= Time::deltaTime / ChallengeSetting::InPlayFactors().reload;
    if (aiReleaseDuration <= 0.f) {
        aiAimDuration = standardAimDuration;
        OnDownAI.Invoke(0.f, 0.f);
    }
}

}  // namespace game
