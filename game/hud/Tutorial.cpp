#include "game/hud/Tutorial.h"

#include <algorithm>
#include <string>

#include "engine/base/Log.h"
#include "engine/platform/Input.h"
#include "engine/time/Time.h"
#include "engine/ui/EventSystem.h"
#include "game/castles/CastlesManager.h"
#include "game/core/Abilities.h"
#include "game/core/GameManager.h"
#include "game/framework/ButtonClick.h"
#include "game/framework/SA.h"
#include "game/hud/Cards.h"
#include "game/hud/UIManager.h"
#include "game/shooting/InputManager.h"
#include "game/shooting/Settings.h"

namespace game {

using engine::Input;
using engine::Time;

namespace {
// A cool-down long enough to keep an ability locked for the rest of the match.
constexpr float kLocked = 5000.f;

void Show(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}
void Pause(bool paused) {
    Time::timeScale = paused ? 0.f : 1.f;
}
}  // namespace

const char* TutorialTypeName(TutorialType t) {
    switch (t) {
        case TutorialType::Swipe:
            return "Swipe";
        case TutorialType::UseAttackers:
            return "UseAttackers";
        case TutorialType::UseExplosiveArrows:
            return "UseExplosiveArrows";
        case TutorialType::UseCastleShield:
            return "UseCastleShield";
        case TutorialType::UseCharactersShield:
            return "UseCharactersShield";
        case TutorialType::Wait:
            return "Wait";
    }
    return "Wait";
}

void Tutorial::Awake() {
    if (!instance) instance = this;
    for (size_t i = 0; i < stepLines_.size(); ++i)
        stepLines_[i] =
            std::string("Setted to 0 by ") + TutorialTypeName(static_cast<TutorialType>(i));
}

void Tutorial::OnDestroy() {
    // A scene left in a paused step must not hand the pause to the next one.
    if (instance.get() == this && ttype != TutorialType::Wait && Time::timeScale == 0.f)
        Pause(false);
}

void Tutorial::StartTutorial() {
    UIManager& ui = UIManager::Get();
    ui.explosivesTime = ui.shieldDurationBetweenUsePlayer = ui.attackersTime = ui.shieldTimeCastle =
        kLocked;
    ui.canInputPlayer = false;
    if (!attackerButton) attackerButton = ui.attackers_BC;
    if (!explosivesButton) explosivesButton = ui.explosives_BC;
    if (!castleShieldButton) castleShieldButton = ui.sendArchers_BC;
    if (!characterShieldButton) characterShieldButton = ui.sendGiant_BC;
    ui.CheckBoosters();
    // The opponent holds its fire until the player's first volley has flown: the first swipe
    // is learnt in peace.
    InputManager::Get().aiHoldsFire = true;
    wait = true;
}

engine::Routine Tutorial::OpenFireAfter(float seconds) {
    co_await engine::WaitForSeconds{seconds};
    InputManager::Get().aiHoldsFire = false;
}

void Tutorial::ShowProgress(float share) {
    if (swipeProgress) swipeProgress->fillAmount = std::clamp(share, 0.f, 1.f);
}

void Tutorial::PointAtArmyCard() {
    UIManager& ui = UIManager::Get();
    if (!ui.cards) return;
    engine::ui::RectTransform* card = ui.cards->PutInHand(CardType::Army);
    if (!card || !cardHand) return;
    // On the card, so the hand moves with it, the fingertip a little below its middle.
    cardHand->SetActive(false);
    cardHand->transform().SetParent(&card->transform(), false);
    if (auto* rt = cardHand->GetComponent<engine::ui::RectTransform>()) {
        rt->anchorMin = rt->anchorMax = engine::Vector2(0.5f, 0.5f);
        rt->anchoredPosition = engine::Vector2(20.f, -30.f);
    }
    cardHand->SetActive(true);
}

engine::Routine Tutorial::EnableInput(float t) {
    while (t > 0.f) {
        t -= Time::deltaTime;
        co_await engine::NextFrame{};
    }
    InputManager& im = InputManager::Get();
    im.isEnded = true;
    im.IgnoreMouseUpTut = false;
    if (!inputOpened_ && seams.openInput) {
        inputOpened_ = true;
        seams.openInput();
    }
    wait = false;
    ttype = TutorialType::Swipe;
    SetTutorialType(TutorialType::Swipe);
    SetEnabled(true);
}

void Tutorial::SetWait(float t, TutorialType type) {
    waitTime = t;
    wait = true;
    nextTutorial = type;
    if (type == TutorialType::Swipe) InputManager::Get().IgnoreMouseUpTut = false;
}

void Tutorial::Update() {
    // The match can end during a wait (the swipes' volleys or the army take the castle): no
    // step may then pause the game or cover the end panel.
    GameManager& gm = GameManager::Get();
    if (!gm.isGameStarted) {
        wait = false;
        for (engine::GameObject* go : {SwipeCanvas, SendAttackersCanvas, UseExplosiveCanvas,
                                       UseCastleCanvas, UseCharactersShieldCanvas, WaitCanvas})
            Show(go, false);
        Show(cardHand, false);
        InputManager::Get().aiHoldsFire = false;
        if (ttype != TutorialType::Wait) Pause(false);
        SetEnabled(false);
        return;
    }
    // The card step waits, the match running, until the energy covers the army's cost; then
    // it pauses like the other steps.
    if (!wait && ttype == TutorialType::UseAttackers && !cardStepPaused_)
        if (UIManager::Get().playerEnergy >= static_cast<float>(AbilityOf(CardType::Army).cost)) {
            cardStepPaused_ = true;
            Pause(true);
        }
    if (wait && waitTime > 0.f) {
        waitTime -= Time::deltaTime;
        if (waitTime <= 0.f) {
            wait = false;
            ttype = nextTutorial;
            StartRoutine(StartInputTimer(nextTutorial));
            // The step shows, and pauses the match, at the end of this frame: a press taken
            // now would resume a step not yet shown, that pause would then stand over a press
            // in progress, and no later press could lift it.
            return;
        }
    }
    if (!wait && ttype == TutorialType::Swipe) SwipeStep();
}

engine::Routine Tutorial::StartInputTimer(TutorialType tt) {
    co_await engine::WaitForEndOfFrame{};
    SetTutorialType(tt);
}

void Tutorial::SetTutorialType(TutorialType t) {
    UIManager& ui = UIManager::Get();
    InputManager& im = InputManager::Get();
    if (t != TutorialType::Wait) {
        engine::Log::Info(stepLines_[static_cast<size_t>(t)]);
        Pause(true);
    }
    // The ability steps queue their operation on the step's button: it runs once, after the
    // button's own action, at its next press, if this tutorial is still the one in play. The
    // closure holds plain values only, small enough for the function's own storage.
    auto queue = [this](framework::ButtonClick* button, TutorialType step) {
        if (!button) {
            engine::Log::Warning("Tutorial: the step's button is missing; the step cannot end");
            return;
        }
        button->CallFunction([self = this, step] {
            if (instance.get() == self) self->RunOperation(step);
        });
    };
    switch (t) {
        case TutorialType::Swipe:
            lastPositionY = 0.f;
            Show(swipeHand, true);
            Show(swipeText, true);
            Show(SwipeCanvas, true);
            break;
        case TutorialType::UseAttackers:
            im.isEnded = false;
            Show(SendAttackersCanvas, true);
            ui.attackersTime = 0.f;
            ui.canInputPlayer = true;
            ui.tutorialCard = static_cast<int>(CardType::Army);
            ui.CheckBoosters();
            // Short of the card's cost the match runs on while the bar fills (Update
            // pauses once it covers it).
            cardStepPaused_ = ui.playerEnergy >= static_cast<float>(AbilityOf(CardType::Army).cost);
            if (!cardStepPaused_) Pause(false);
            PointAtArmyCard();
            queue(attackerButton, TutorialType::UseAttackers);
            break;
        case TutorialType::UseExplosiveArrows:
            im.isEnded = false;
            Show(UseExplosiveCanvas, true);
            ui.explosivesTime = 0.f;
            ui.CheckBoosters();
            queue(explosivesButton, TutorialType::UseExplosiveArrows);
            break;
        case TutorialType::UseCastleShield:
            Show(UseCastleCanvas, true);
            ui.shieldTimeCastle = 0.f;
            ui.CheckBoosters();
            queue(castleShieldButton, TutorialType::UseCastleShield);
            break;
        case TutorialType::UseCharactersShield:
            Show(UseCharactersShieldCanvas, true);
            ui.shieldDurationBetweenUsePlayer = 0.f;
            queue(characterShieldButton, TutorialType::UseCharactersShield);
            break;
        case TutorialType::Wait:
            Show(WaitCanvas, true);
            break;
    }
    ttype = t;
}

void Tutorial::RunOperation(TutorialType step) {
    switch (step) {
        case TutorialType::UseAttackers:
            AttackersOperation();
            break;
        case TutorialType::UseExplosiveArrows:
            ExplosivesOperation();
            break;
        case TutorialType::UseCastleShield:
            CastleShieldOperation();
            break;
        case TutorialType::UseCharactersShield:
            CharacterShieldOperation();
            break;
        default:
            break;
    }
}

void Tutorial::SwipeStep() {
    InputManager& im = InputManager::Get();
    id = Input::touchCount() == 1 ? Input::GetTouch(0).fingerId : 0;
    // Only a new press can be refused for starting on the UI (asking walks every canvas).
    if (!isAlreadyDown && Input::GetMouseButtonDown(0) &&
        (engine::ui::EventSystem::IsPointerOverGameObject(id) ||
         engine::ui::EventSystem::IsPointerOverGameObject(-1)))
        return;

    if (Input::GetMouseButtonDown(0) && !isAlreadyDown) {
        im.IgnoreMouseUpTut = false;  // a lift does not shoot before the swipe is done
        Show(swipeText, true);
        Pause(false);
        resultY = lastPositionY = deltaY = 0.f;
        isAlreadyDown = true;
        isDown = false;
        ShowProgress(0.f);
    }
    // A new touch while a short swipe is kept in progress goes on from where it lands: the
    // jump from the lifted finger's place is no movement (else two upward swipes would count
    // as one downward).
    else if (Input::GetMouseButtonDown(0) && isAlreadyDown)
        lastPositionY = Input::mousePosition().y;
    if (Input::GetMouseButton(0) && isAlreadyDown) {
        const float y = Input::mousePosition().y;
        if (y != lastPositionY) {
            deltaY = (y - lastPositionY) * Settings::ReferencePerPixel() * sensitivity;
            lastPositionY = y;
            // Only downward movement counts; the first step after the press is measured from
            // 0 and is never negative.
            if (deltaY < 0.f) resultY += deltaY;
        } else {
            deltaY = 0.f;
        }
        ShowProgress(-resultY / kSwipeDistance);
        if (resultY <= -kSwipeDistance && !isDown) {
            Show(swipeHand, false);
            Show(swipeText, false);
            Show(releaseHand, true);
            Show(releaseText, true);
            im.IgnoreMouseUpTut = true;  // the lift may now shoot
            isDown = true;
        }
    }
    // A lift before the threshold changes nothing: the press stays in progress.
    if (Input::GetMouseButtonUp(0) && isDown && isAlreadyDown) {
        isDown = false;
        wait = true;
        waitTime = lastSwipe ? 5.5f : 6.67f;
        nextTutorial =
            lastSwipe ? TutorialType::UseCharactersShield : TutorialType::UseCastleShield;
        for (engine::GameObject* go : {swipeText, swipeHand, releaseHand, releaseText, SwipeCanvas})
            Show(go, false);
        resultY = 0.f;
        isAlreadyDown = false;
        if (!lastSwipe) {
            // The opponent's next volley is explosive, so the castle shield has something to
            // stop; it fires once the player's first volley has flown.
            CastlesManager::Get().SetExplosives(PlayerType::AI);
            StartRoutine(OpenFireAfter(firstVolleyFlight));
        }
    }
}

void Tutorial::CastleShieldOperation() {
    Pause(false);
    UIManager& ui = UIManager::Get();
    ui.ActivateCastleSheildTutorial();
    Show(UseCastleCanvas, false);
    ui.shieldTimeCastle = kLocked;
    SetWait(5.33f, TutorialType::UseExplosiveArrows);
}

void Tutorial::ExplosivesOperation() {
    Pause(false);
    UIManager& ui = UIManager::Get();
    ui.SetExplosiveArrowTutorial();
    lastSwipe = true;
    SetWait(0.05f, TutorialType::Swipe);
    Show(UseExplosiveCanvas, false);
    ui.explosivesTime = kLocked;
    InputManager::Get().isEnded = true;
}

void Tutorial::CharacterShieldOperation() {
    Pause(false);
    Show(UseCharactersShieldCanvas, false);
    CastlesManager::Get().ForceEnemyUsingAttackers = true;
    UIManager& ui = UIManager::Get();
    ui.AttackersSetShieldTutorial();
    ui.shieldDurationBetweenUsePlayer = kLocked;
    SetWait(6.f, TutorialType::UseAttackers);
}

void Tutorial::AttackersOperation() {
    Pause(false);
    UIManager& ui = UIManager::Get();
    ui.SendArmyTutorial();
    InputManager::Get().isEnded = false;
    Show(SendAttackersCanvas, false);
    ui.attackersTime = kLocked;
    ui.ResetTimers();
    isTutorialEnded = true;
    Show(cardHand, false);
    ui.canInputPlayer = false;
    ui.tutorialCard = -1;
    ui.CheckBoosters();
    // The in-match tutorial is done: later matches show neither it nor the first-match hint.
    framework::SA::saveData().firstTutorialShowed = true;
    framework::SA::Save();
    SetWait(10.8f, TutorialType::Wait);
}

}  // namespace game
