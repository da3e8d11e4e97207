// The in-match half of the HUD: the energy gauge, the eight ability buttons and the feedback
// texts.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/base/Check.h"
#include "engine/base/Log.h"
#include "engine/time/Time.h"
#include "game/castles/CastlesManager.h"
#include "game/core/GameManager.h"
#include "game/core/GlobalSettings.h"
#include "game/core/Level.h"
#include "game/framework/ButtonClick.h"
#include "game/framework/Cues.h"
#include "game/framework/PlayerSettings.h"
#include "game/framework/PopUpAnimator.h"
#include "game/hud/Cards.h"
#include "game/hud/UIManager.h"

namespace game {

using framework::ButtonClick;

namespace {
constexpr float kMaxEnergy = 10.f;
// A card's figure that promises nothing is drawn faint.
constexpr float kDimmedFigureAlpha = 0.4f;

void Show(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

// Whether `entry` is a real operation; otherwise `missing` names what stands in for it.
template <class Sig>
bool Built(const std::function<Sig>& entry, const char*& missing) {
    if (entry && !IsNotBuiltYet(entry)) return true;
    if (!missing) missing = entry ? entry.template target<NotBuiltYet>()->what : "an empty seam";
    return false;
}

AbilitySeams& Abilities() {
    return GameManager::seams.abilities;
}

bool OnTutorialLevel() {
    Level* level = Level::instance.get();
    return level && level->isTutorialLevel;
}
}  // namespace

// One ability's scene fields and rules, gathered so that every button runs the same steps.
struct UIManager::BoosterView {
    const char* name;
    engine::GameObject* activeBack;
    engine::GameObject* deactiveBack;
    ButtonClick* button;
    engine::ui::Text* cost_T;
    engine::ui::Text* next_T;
    int cost;
    const bool* opened;  // null: always offered
    bool& ready;
    CardType card;
    bool haptic;
};

UIManager::BoosterView UIManager::View(Booster b) {
    switch (b) {
        case Booster::Attackers:
            return {"Send army",
                    attackers_activeBack,
                    attackers_deactiveBack,
                    attackers_BC,
                    attackers_T,
                    attackers_next_T,
                    attackersUseValue,
                    &isSendArmyOpened,
                    attackersOnce,
                    CardType::Army,
                    true};
        case Booster::Explosives:
            return {"Explosive arrows",
                    explosives_activeBack,
                    explosives_deactiveBack,
                    explosives_BC,
                    explosives_T,
                    explosives_next_T,
                    explosivesUseValue,
                    &isExplosiveArrowsOpened,
                    explosivesOnce,
                    CardType::Explosives,
                    true};
        case Booster::Giant:
            return {"Giant",
                    sendGiant_activeBack,
                    sendGiant_deactiveBack,
                    sendGiant_BC,
                    sendGiant_T,
                    sendGiant_next_T,
                    giantUseValue,
                    &isGiantOpened,
                    giantOnce,
                    CardType::Giant,
                    true};
        case Booster::Archers:
            return {"Middle archers",
                    sendArchers_activeBack,
                    sendArchers_deactiveBack,
                    sendArchers_BC,
                    sendArchers_T,
                    sendArchers_next_T,
                    archersUseValue,
                    &isSendArchersOpened,
                    archersOnce,
                    CardType::Archers,
                    true};
        case Booster::Heal:
            return {"Heal",      heal_activeBack, heal_deactiveBack, heal_BC,  heal_T,
                    heal_next_T, healValue,       &isHealOpened,     healOnce, CardType::Heal,
                    true};
        case Booster::Log:
            return {"Log",       log_activeBack, log_deactiveBack, log_BC,        log_T, log_next_T,
                    logUseValue, nullptr,        logOnce,          CardType::Log, false};
        case Booster::Cannonier:
            return {"Cannoneers",
                    cannonier_activeBack,
                    cannonier_deactiveBack,
                    cannonier_BC,
                    cannonier_T,
                    cannonier_next_T,
                    cannonierUseValue,
                    nullptr,
                    cannonierOnce,
                    CardType::Cannoneer,
                    true};
        case Booster::Shield:
        default:
            return {"Character shields",
                    shield_activeBack,
                    shield_deactiveBack,
                    shield_BC,
                    shield_T,
                    shield_next_T,
                    shieldUseValue,
                    nullptr,
                    shieldOnce,
                    CardType::Shield,
                    true};
    }
}

bool UIManager::Possible(Booster b) {
    // An operation (or its query) still a placeholder: the button stays greyed, logged once.
    AbilitySeams& a = Abilities();
    bool built = false;
    bool possible = false;
    const char* missing = nullptr;  // not a string: this runs every frame
    switch (b) {
        case Booster::Attackers:
            built = Built(a.sendAttackers, missing) && Built(a.canUseAttackers, missing);
            possible = built && a.canUseAttackers(PlayerType::Player);
            break;
        case Booster::Explosives:
            built = Built(a.controlExplosive, missing) && Built(a.canActivateExplosives, missing);
            possible = built && a.canActivateExplosives(PlayerType::Player);
            break;
        case Booster::Giant:
            built = Built(a.sendGiant, missing) && Built(a.canSendGiants, missing);
            possible = built && a.canSendGiants(PlayerType::Player);
            break;
        case Booster::Archers:
            built = Built(a.sendArchers, missing) && Built(a.canSendArchers, missing);
            possible = built && a.canSendArchers(PlayerType::Player);
            break;
        case Booster::Heal:
            possible = built = Built(a.heal, missing);
            break;
        case Booster::Log:
            possible = built = Built(a.launchLog, missing);
            break;
        case Booster::Cannonier:
            possible = built = Built(a.sendCannoneers, missing);
            break;
        case Booster::Shield:
            possible = built = Built(a.setShield, missing);
            break;
    }
    bool& reported = reportedUnbuilt_[static_cast<size_t>(b)];
    if (!built && !reported) {
        reported = true;
        engine::Log::Info(std::string(View(b).name) +
                          " button stays inactive: its ability is not built yet (" + missing + ")");
    }
    return possible;
}

bool UIManager::CooledDown(Booster b) const {
    switch (b) {
        case Booster::Attackers:
            return attackersTime <= 0.f;
        case Booster::Explosives:
            return explosivesTime <= 0.f;
        case Booster::Archers:
            return shieldTimeCastle <= 0.f;
        case Booster::Giant:
            return shieldDurationBetweenUsePlayer <= 0.f;
        default:
            return true;
    }
}

void UIManager::CheckBoosters() {
    for (int i = 0; i < kBoosters; ++i) {
        const Booster b = static_cast<Booster>(i);
        BoosterView v = View(b);
        const bool usable = canInputPlayer && CooledDown(b) && (!v.opened || *v.opened) &&
                            Possible(b) && playerEnergy >= static_cast<float>(v.cost) && v.button &&
                            v.button->gameObject().activeInHierarchy();
        Show(v.activeBack, usable);
        Show(v.deactiveBack, !usable);
        if (v.button) {
            if (usable)
                v.button->SetEnabled(true);
            else
                v.button->Disable();
        }
        v.ready = usable;
    }
}

void UIManager::UseBooster(Booster b) {
    BoosterView v = View(b);
    if (!v.ready) return;
    v.ready = false;  // a second press in this frame finds the flag down
    // A press that arrives after the match has ended buys nothing.
    GameManager* gm = GameManager::instance.get();
    if (!IsGameStarted || !gm || !gm->isGameStarted) {
        CheckBoosters();
        return;
    }
    if (v.haptic)
        if (GlobalSettings* gs = GlobalSettings::instance.get()) gs->PlayHaptic();
    playerEnergy -= static_cast<float>(v.cost);
    if (b != Booster::Heal && cards) cards->DisableCard(v.card);
    AbilitySeams& a = Abilities();
    switch (b) {
        case Booster::Attackers:
            a.sendAttackers(PlayerType::Player);
            break;
        case Booster::Explosives:
            a.controlExplosive();
            break;
        case Booster::Giant:
            a.sendGiant(PlayerType::Player);
            break;
        case Booster::Archers:
            a.sendArchers(PlayerType::Player);
            break;
        case Booster::Heal:
            a.heal(PlayerType::Player);
            break;
        case Booster::Log:
            a.launchLog(PlayerType::Player);
            break;
        case Booster::Cannonier:
            a.sendCannoneers(PlayerType::Player);
            break;
        case Booster::Shield:
            a.setShield(PlayerType::Player, true);
            break;
    }
    if (b == Booster::Heal && cards) cards->DisableCard(v.card);
    ShowFeedback(FeedbackText(b), false);
    CheckBoosters();
}

UIManager::Booster UIManager::BoosterOf(CardType card) {
    switch (card) {
        case CardType::Army:
            return Booster::Attackers;
        case CardType::Explosives:
            return Booster::Explosives;
        case CardType::Giant:
            return Booster::Giant;
        case CardType::Archers:
            return Booster::Archers;
        case CardType::Heal:
            return Booster::Heal;
        case CardType::Log:
            return Booster::Log;
        case CardType::Cannoneer:
            return Booster::Cannonier;
        case CardType::Shield:
        default:
            return Booster::Shield;
    }
}

const std::string& UIManager::FeedbackText(Booster b) {
    const GlobalSettings& gs = GlobalSettings::Get();
    switch (b) {
        case Booster::Attackers:
            return gs.sendArmy;
        case Booster::Explosives:
            return gs.setExplosives;
        case Booster::Giant:
            return gs.sendGiant;
        case Booster::Archers:
            return gs.sendArchers;
        case Booster::Heal:
            return gs.healed;
        case Booster::Log:
            return gs.launchLog;
        case Booster::Cannonier:
            return gs.sendCannoneers;
        case Booster::Shield:
        default:
            return gs.stickMenShieldUp;
    }
}

std::string UIManager::RefusalText(CardType card) {
    // Nothing to say while no match runs or a tutorial step holds the hand: the press was
    // not the player's to make.
    GameManager* gm = GameManager::instance.get();
    if (!IsGameStarted || !canInputPlayer || !gm || !gm->isGameStarted) return {};
    const Booster b = BoosterOf(card);
    BoosterView v = View(b);
    if (b == Booster::Attackers && !gm->CanUseAttackersBooster())
        return "The army opens at level " +
               std::to_string(GlobalSettings::Get().minLevelToActivateAttackers);
    if (v.opened && !*v.opened) return "Not on this level";
    if (!CooledDown(b)) return "Not ready yet";
    if (!Possible(b)) {
        switch (b) {
            case Booster::Attackers:
                return "Too many soldiers out";
            case Booster::Giant:
                return "Both giants are out";
            case Booster::Archers:
                return "Too many archers out";
            case Booster::Explosives:
                return "Fire arrows already armed";
            default:
                return "Not ready yet";
        }
    }
    const int whole = static_cast<int>(playerEnergy);
    if (whole < v.cost)
        return "Needs " + std::to_string(v.cost) + " energy (you have " + std::to_string(whole) +
               ")";
    return {};
}

void UIManager::RefusedPress(CardType card) {
    std::string why = RefusalText(card);
    if (!why.empty()) ShowFeedback(why, true);
}

void UIManager::SendArmy() {
    UseBooster(Booster::Attackers);
}
void UIManager::SetExplosiveArrow() {
    UseBooster(Booster::Explosives);
}
void UIManager::SendGiant() {
    UseBooster(Booster::Giant);
}
void UIManager::SendArchers() {
    UseBooster(Booster::Archers);
}
void UIManager::IncreaseHealth() {
    UseBooster(Booster::Heal);
}
void UIManager::LaunchLog() {
    UseBooster(Booster::Log);
}
void UIManager::SendCannoneers() {
    UseBooster(Booster::Cannonier);
}
void UIManager::SetShields() {
    UseBooster(Booster::Shield);
}

void UIManager::WriteCosts() {
    for (int i = 0; i < kBoosters; ++i) {
        BoosterView v = View(static_cast<Booster>(i));
        for (engine::ui::Text* t : {v.cost_T, v.next_T})
            if (t) t->text = std::to_string(v.cost);
    }
}

void UIManager::ShowHealGain(float gain) {
    if (!heal_gain_T) return;
    const int whole = std::max(0, static_cast<int>(std::trunc(gain)));
    std::string text = "+" + std::to_string(whole);
    if (heal_gain_T->text != text) heal_gain_T->text = std::move(text);
    heal_gain_T->color.w = whole > 0 ? 1.f : kDimmedFigureAlpha;
}

void UIManager::RefreshHealGain() {
    if (const CastlesManager* cm = CastlesManager::instance.get())
        ShowHealGain(cm->HealGain(PlayerType::Player));
}

void UIManager::EnergyStep() {
    if (!InGameCanvas || !InGameCanvas->activeInHierarchy() || pauseTimer) return;
    // Full energy stops filling; the last step stops at the cap.
    if (playerEnergy < kMaxEnergy)
        playerEnergy = std::min(kMaxEnergy,
                                playerEnergy + playerEnergyIncreaseSpeed * engine::Time::deltaTime);
    const int whole = static_cast<int>(playerEnergy);
    if (whole != oldPlayerEnergy) {
        if (whole > oldPlayerEnergy) {
            if (cards) cards->StartPopUp();
            if (whole >= static_cast<int>(kMaxEnergy)) engine::audio::PlayCue(cues::kEnergyFull);
            const int part = whole - 1;
            if (part >= 0 && part < static_cast<int>(energyParts.size()))
                if (PopUpAnimator* p = energyParts[static_cast<size_t>(part)];
                    p && !p->gameObject().activeSelf())
                    p->Enabled(true, true);
        } else {
            pauseTimer = true;
            StopRoutine(energyPartsNumerator);
            energyPartsNumerator = StartRoutine(EnergyPartsController());
        }
        oldPlayerEnergy = whole;
        if (energy_T) energy_T->text = std::to_string(whole);
        CheckBoosters();
    }
    if (energy_I) energy_I->fillAmount = playerEnergy / kMaxEnergy;
}

engine::Routine UIManager::EnergyPartsController() {
    // Redrawn from the top down, a segment every hundredth of a second.
    for (int i = static_cast<int>(energyParts.size()) - 1; i >= 0; --i) {
        if (cards) cards->StartPopUp();
        if (PopUpAnimator* p = energyParts[static_cast<size_t>(i)]) {
            const bool on = i < static_cast<int>(playerEnergy);
            if (on != p->gameObject().activeSelf()) p->Enabled(on, on);
        }
        co_await engine::WaitForSeconds{0.01f};
    }
    co_await engine::WaitForSeconds{0.5f};
    pauseTimer = false;
}

void UIManager::SetFeedBack(FeedBacks type) {
    const GlobalSettings& gs = GlobalSettings::Get();
    switch (type) {
        case FeedBacks::SendArmy:
            ShowFeedback(gs.sendArmy, false);
            return;
        case FeedBacks::ShieldUp:
            ShowFeedback(gs.stickMenShieldUp, false);
            return;
        case FeedBacks::SetExplosives:
            ShowFeedback(gs.setExplosives, false);
            return;
        case FeedBacks::SetCastleShield:
            ShowFeedback(gs.castleShieldUp, false);
            return;
    }
}

void UIManager::ShowFeedback(const std::string& text, bool refusal) {
    if (text.empty() || !IsGameStarted) return;
    lastFeed = (lastFeed + 1) % static_cast<int>(feedBacks.size());
    const size_t at = static_cast<size_t>(lastFeed);
    engine::ui::Text* slot = feedBacks[at];
    if (!slot) return;
    if (!feedRestKnown_[at]) {
        feedRest_[at] = slot->rectTransform().anchoredPosition;
        feedColor_[at] = slot->color;
        feedRestKnown_[at] = true;
    }
    slot->text = text;
    // A refusal reads as a warning, not as a success.
    slot->color = refusal ? engine::Vector4(1.f, 0.55f, 0.5f, 1.f) : feedColor_[at];
    slot->gameObject().SetActive(true);
    feedAge_[at] = 0.f;
    AnimateFeedback(at);
}

void UIManager::FeedbackStep() {
    // Tutorial steps stop the match's clock; their feedback still rises and fades.
    const float dt = OnTutorialLevel() ? engine::Time::unscaledDeltaTime : engine::Time::deltaTime;
    for (size_t i = 0; i < feedBacks.size(); ++i) {
        if (feedAge_[i] < 0.f) continue;
        feedAge_[i] += dt;
        AnimateFeedback(i);
    }
}

void UIManager::AnimateFeedback(size_t at) {
    // The text rises and fades over its 1.2 s, then hides.
    constexpr float kSeconds = 1.2f, kRise = 140.f;
    engine::ui::Text* slot = feedBacks[at];
    if (!slot) return;
    engine::ui::RectTransform& rt = slot->rectTransform();
    const float k = feedAge_[at] / kSeconds;
    if (k >= 1.f || !IsGameStarted) {
        feedAge_[at] = -1.f;
        rt.anchoredPosition = feedRest_[at];
        slot->color = feedColor_[at];
        slot->gameObject().SetActive(false);
        return;
    }
    rt.anchoredPosition = feedRest_[at] + engine::Vector2(0.f, kRise * k);
    slot->color.w = k < 0.7f ? 1.f : 1.f - (k - 0.7f) / 0.3f;
}

void UIManager::SetInput(bool) {
    CheckBoosters();
}

void UIManager::ApplyLayout() {
    leftHandedLayout = framework::PlayerSettings::Get().leftHanded;
    if (mirrored_ == leftHandedLayout) return;
    mirrored_ = leftHandedLayout;
    for (engine::ui::RectTransform* rt : mirroredNodes) {
        if (!rt) continue;
        rt->anchoredPosition.x = -rt->anchoredPosition.x;
        rt->anchorMin.x = 1.f - rt->anchorMin.x;
        rt->anchorMax.x = 1.f - rt->anchorMax.x;
        rt->pivot.x = 1.f - rt->pivot.x;
    }
}

}  // namespace game
