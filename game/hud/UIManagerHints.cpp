// The HUD's part of the tutorial: the tutorial level's versions of the abilities, the
// first-match hint (swipe, then use a card) and the upgrade hint of a later match.
#include "engine/platform/Input.h"
#include "engine/ui/RectTransform.h"
#include "game/castles/CastlesManager.h"
#include "game/core/Abilities.h"
#include "game/core/GameManager.h"
#include "game/core/GlobalSettings.h"
#include "game/framework/ButtonClick.h"
#include "game/framework/SA.h"
#include "game/hud/Tutorial.h"
#include "game/hud/UIManager.h"
#include "game/shooting/InputManager.h"
#include "game/shooting/Settings.h"

namespace game {

using engine::Input;
using framework::SA;

namespace {
void Show(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}
bool Shown(const engine::GameObject* go) {
    return go && go->activeSelf();
}
void Haptic() {
    GlobalSettings::Edit().PlayHaptic();
}
}  // namespace

bool UIManager::FirstHintDone() {
    return SA::saveData().firstTutorialShowed;
}

bool UIManager::UpgradeHintDue() {
    const auto& save = SA::saveData();
    return save.level > 0 && save.firstTutorialShowed && !save.secondTutorialShowed;
}

// --- The tutorial level's abilities ---------------------------------------------------------
// Each acts once per match. Their guards are their own: the HUD's ready flags follow the level's
// gates and the energy, and the tutorial level opens these abilities before either allows them.

void UIManager::SendArmyTutorial() {
    if (tutorialArmySent_) return;
    tutorialArmySent_ = true;
    InputManager::Get().isEnded = false;
    Haptic();
    SetFeedBack(FeedBacks::SendArmy);
    // The tutorial level comes before the level that opens the army: sent without that gate.
    if (Tutorial::seams.sendArmy) Tutorial::seams.sendArmy(PlayerType::Player);
    CheckBoosters();
}

void UIManager::SetExplosiveArrowTutorial() {
    if (tutorialExplosivesSet_) return;
    tutorialExplosivesSet_ = true;
    Haptic();
    SetFeedBack(FeedBacks::SetExplosives);
    canInputPlayer = false;
    CheckBoosters();
    // Armed for the next swipe's volley, which the player still looses by hand.
    CastlesManager::Get().SetExplosives(PlayerType::Player);
    CheckBoosters();
}

void UIManager::ActivateCastleSheildTutorial() {
    if (tutorialDomeRaised_) return;
    tutorialDomeRaised_ = true;
    Haptic();
    SetFeedBack(FeedBacks::SetCastleShield);
    CastlesManager::Get().CastleShieldEnabled(PlayerType::Player, true);
    CheckBoosters();
}

void UIManager::AttackersSetShieldTutorial() {}

void UIManager::ResetTimers() {
    CheckBoosters();
}

// --- The first-match hint -------------------------------------------------------------------

void UIManager::StartFirstMatchHint() {
    Show(dragToMove, false);
    Show(tutTexts[0], true);
    Show(hands[0], true);
    swipeTut = true;
    controlCards = true;
    controlEnergy = false;
}

void UIManager::SwipeTut() {
    const float y = Input::mousePosition().y;
    if (Input::GetMouseButtonDown(0)) {
        startPosY = y;
        deltaY = 0.f;
    }
    if (Input::GetMouseButton(0)) {
        if (y != startPosY) {
            deltaY = (y - startPosY) * Settings::AimPerPixel();
            if (deltaY >= 9.f && Shown(tutTexts[0])) {
                Show(hands[0], false);
                Show(tutTexts[0], false);
                Show(tutTexts[1], true);
            }
        } else {
            deltaY = 0.f;
        }
    }
    if (Input::GetMouseButtonUp(0)) {
        if (Shown(tutTexts[1])) Show(tutTexts[1], false);
        swipeTut = false;
        Show(InGameCanvas, true);
        cardTut = true;
    }
}

void UIManager::CardTut() {
    if (controlCards) {
        struct Offer {
            CardType card;
            framework::ButtonClick* button;
            engine::GameObject* highlight;
        };
        const Offer offers[] = {{CardType::Army, attackers_BC, attackers_activeBack},
                                {CardType::Explosives, explosives_BC, explosives_activeBack},
                                {CardType::Giant, sendGiant_BC, sendGiant_activeBack},
                                {CardType::Archers, sendArchers_BC, sendArchers_activeBack},
                                {CardType::Heal, heal_BC, heal_activeBack},
                                {CardType::Log, log_BC, log_activeBack},
                                {CardType::Cannoneer, cannonier_BC, cannonier_activeBack}};
        for (const Offer& o : offers) {
            if (static_cast<float>(AbilityOf(o.card).cost) > playerEnergy || !o.button ||
                !o.button->gameObject().activeInHierarchy() || !o.highlight)
                continue;
            Show(tutTexts[2], true);
            controlCards = false;
            if (hands[1]) {
                // On the card's highlight, so the hand moves with the card it points at, and
                // off its middle so that the finger, not the hand, covers the card.
                hands[1]->transform().SetParent(&o.highlight->transform(), false);
                if (auto* rt = hands[1]->GetComponent<engine::ui::RectTransform>())
                    rt->anchoredPosition = engine::Vector2(30.f, -40.f);
                hands[1]->SetActive(true);
            }
            controlEnergy = true;
            break;
        }
    }
    if (controlEnergy && static_cast<float>(oldPlayerEnergy) - playerEnergy >= 3.f) {
        // An ability was paid for: the hint is done for good.
        Show(tutTexts[2], false);
        Show(hands[1], false);
        controlEnergy = false;
        cardTut = false;
        SA::saveData().firstTutorialShowed = true;
        SA::Save();
    }
}

void UIManager::UpgradeTut() {
    GameManager& gm = GameManager::Get();
    if (gm.arrowsLevel == oldUpgradeLevel) return;
    Show(tutTexts[3], false);
    Show(hands[2], false);
    upgradeTut = false;
    SA::saveData().secondTutorialShowed = true;
    SA::Save();
}

}  // namespace game
