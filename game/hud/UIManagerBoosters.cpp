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
#include "game/core/Abilities.h"
#include "game/core/GameManager.h"
#include "game/core/GlobalSettings.h"
#include "game/core/Level.h"
#include "game/core/MatchStats.h"
#include "game/framework/ButtonClick.h"
#include "game/framework/Cues.h"
#include "game/framework/PlayerSettings.h"
#include "game/framework/PopUpAnimator.h"
#include "game/hud/Cards.h"
#include "game/hud/UIManager.h"

namespace game {

using framework::ButtonClick;

namespace {
// The gauge's cap and the divisor of its fill: 2.5 energy fills a quarter of energy_I.
constexpr float kMaxEnergy = 10.f;
// A card's figure that promises nothing is drawn faint.
constexpr float kDimmedFigureAlpha = 0.4f;

// A scene field left empty is skipped, so callers can pass their fields unchecked.
void Show(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

// The buttons in the order the HUD looks at them each frame.
constexpr CardType kButtons[] = {CardType::Army,      CardType::Explosives, CardType::Giant,
                                 CardType::Archers,   CardType::Heal,       CardType::Log,
                                 CardType::Cannoneer, CardType::Shield};

// Without a level in the scene this is false, and the buttons follow the ordinary rules.
bool OnTutorialLevel() {
    Level* level = Level::Find();
    return level && level->isTutorialLevel;
}
}  // namespace

// One ability's scene fields: its button, backs, cost texts, opened flag and ready flag. Its
// rules (cost, check, operation) are its row in game/core/Abilities.h.
struct UIManager::BoosterView {
    engine::GameObject* activeBack;
    engine::GameObject* deactiveBack;
    ButtonClick* button;
    engine::ui::Text* cost_T;
    // WriteCosts gives this text the same number as cost_T.
    engine::ui::Text* next_T;
    const bool* opened;  // null: always offered
    // A reference to the manager's own flag, so a write through a temporary view outlives the
    // view. CheckBoosters raises the flag this way and UseBooster takes it down.
    bool& ready;
};

// Built anew for each call from the manager's fields. The values are positional and must keep the
// struct's order: several neighbours share a type, so swapping the two backs or the two texts
// would still compile.
UIManager::BoosterView UIManager::View(CardType card) {
    switch (card) {
        case CardType::Army:
            return {attackers_activeBack, attackers_deactiveBack, attackers_BC, attackers_T,
                    attackers_next_T,     &isSendArmyOpened,      attackersOnce};
        case CardType::Explosives:
            return {explosives_activeBack, explosives_deactiveBack,  explosives_BC, explosives_T,
                    explosives_next_T,     &isExplosiveArrowsOpened, explosivesOnce};
        case CardType::Giant:
            return {sendGiant_activeBack, sendGiant_deactiveBack, sendGiant_BC, sendGiant_T,
                    sendGiant_next_T,     &isGiantOpened,         giantOnce};
        case CardType::Archers:
            return {sendArchers_activeBack, sendArchers_deactiveBack, sendArchers_BC, sendArchers_T,
                    sendArchers_next_T,     &isSendArchersOpened,     archersOnce};
        case CardType::Heal:
            return {heal_activeBack, heal_deactiveBack, heal_BC, heal_T,
                    heal_next_T,     &isHealOpened,     healOnce};
        case CardType::Log:
            return {log_activeBack, log_deactiveBack, log_BC, log_T, log_next_T, nullptr, logOnce};
        case CardType::Cannoneer:
            return {cannonier_activeBack, cannonier_deactiveBack, cannonier_BC,
                    cannonier_T,          cannonier_next_T,       nullptr,
                    cannonierOnce};
        case CardType::Shield:
        // The default shares the shield's row, because the function has to return some view; a new
        // card needs its own case or it drives the shield's button and flag.
        default:
            return {shield_activeBack, shield_deactiveBack, shield_BC, shield_T, shield_next_T,
                    nullptr,           shieldOnce};
    }
}

// A timer at zero or below means ready. Heal, log, cannoneer and shield have no timer here and
// count as cooled down.
bool UIManager::CooledDown(CardType card) const {
    switch (card) {
        case CardType::Army:
            return attackersTime <= 0.f;
        case CardType::Explosives:
            return explosivesTime <= 0.f;
        // The timer names do not match their cards: the archers wait on shieldTimeCastle, and the
        // giant below on shieldDurationBetweenUsePlayer.
        case CardType::Archers:
            return shieldTimeCastle <= 0.f;
        case CardType::Giant:
            return shieldDurationBetweenUsePlayer <= 0.f;
        default:
            return true;
    }
}

// Works out afresh whether each card can be played and writes the answer to its backs, its button
// and its ready flag. UseBooster relies on that flag and does not test cost or cooldown again, so
// whatever changes one of the conditions should be followed by a call to this.
void UIManager::CheckBoosters() {
    for (CardType card : kButtons) {
        const Ability& ability = AbilityOf(card);
        BoosterView v = View(card);
        // The tutorial's card step opens its card alone, the level gate aside: the tutorial
        // sends what it opens.
        const bool tutorial = OnTutorialLevel();
        const bool stepCard = tutorial && tutorialCard == static_cast<int>(card);
        // On the tutorial level every card but the step's own is off. That card is excused from
        // Possible alone: input, cooldown, the opened flag, the energy and a visible button still
        // count. Energy is compared unrounded, so 3.9 does not pay for a cost of 4.
        const bool usable = canInputPlayer && (!tutorial || stepCard) && CooledDown(card) &&
                            (!v.opened || *v.opened) &&
                            (stepCard || Possible(ability, PlayerType::Player)) &&
                            playerEnergy >= static_cast<float>(ability.cost) && v.button &&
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

// Plays a card in a fixed order: take the flag down, check that the match runs, pay, record, act,
// then refresh all the buttons. Up to the payment nothing has been spent, so the early returns
// cost the player nothing.
void UIManager::UseBooster(CardType card) {
    const Ability& ability = AbilityOf(card);
    BoosterView v = View(card);
    if (!v.ready) return;
    v.ready = false;  // a second press in this frame finds the flag down
    // A press that arrives after the match has ended buys nothing.
    GameManager& gm = GameManager::Get();
    // Both the HUD's flag and the game manager's must be up. The ready flag is already down at
    // this point, so CheckBoosters is called to set it by the rules again before leaving.
    if (!IsGameStarted || !gm.isGameStarted) {
        CheckBoosters();
        return;
    }
    if (ability.haptic) GlobalSettings::Edit().PlayHaptic();
    // The fraction is kept: 5.6 less a cost of 4 leaves 1.6. oldPlayerEnergy is left alone on
    // purpose of the readers that follow: EnergyStep sees the spending by the gap between the two,
    // and so does the first-match hint.
    playerEnergy -= static_cast<float>(ability.cost);
    MatchStats::current.of(PlayerType::Player).energy[StatOf(card)] += ability.cost;
    // The tutorial's card step: its operation (queued on the card) does the sending.
    const bool tutorialStep = OnTutorialLevel() && tutorialCard == static_cast<int>(card);
    // The heal's card leaves the hand after the heal, the others' before their operation.
    if (card != CardType::Heal && cards) cards->DisableCard(card);
    // In a tutorial step the energy is still paid, the statistics still count and the card still
    // leaves the hand; the operation and its feedback text are left out.
    if (!tutorialStep) ability.use(PlayerType::Player);
    if (card == CardType::Heal && cards) cards->DisableCard(card);
    // The feedback is a pointer to a text member of GlobalSettings; a null one means the ability
    // has no text to show.
    if (!tutorialStep && ability.feedback)
        ShowFeedback(GlobalSettings::Get().*ability.feedback, false);
    // The energy has dropped, so other cards may have become too dear. The card just used can
    // become ready again here if it still meets every condition.
    CheckBoosters();
}

// Finds the first reason that blocks a card, in the order level gate, opened flag, cooldown,
// Possible, energy. An empty result means there is nothing to say, which is also the answer when
// nothing blocks the card.
std::string UIManager::RefusalText(CardType card) {
    // Nothing to say while no match runs or a tutorial step holds the hand: the press was
    // not the player's to make.
    GameManager& gm = GameManager::Get();
    if (!IsGameStarted || !canInputPlayer || !gm.isGameStarted) return {};
    const Ability& ability = AbilityOf(card);
    BoosterView v = View(card);
    // Tested ahead of the opened flag, so that an army still locked by level names the level
    // instead of the general refusal below.
    if (card == CardType::Army && !gm.CanUseAttackersBooster())
        return "The army opens at level " +
               std::to_string(GlobalSettings::Get().minLevelToActivateAttackers);
    if (v.opened && !*v.opened) return "Not on this level";
    if (!CooledDown(card)) return "Not ready yet";
    // Possible answers just yes or no, so the wording is chosen by card; heal, log and shield
    // share the default text.
    if (!Possible(ability, PlayerType::Player)) {
        switch (card) {
            case CardType::Army:
                return "Too many soldiers out";
            case CardType::Giant:
                return "Both giants are out";
            case CardType::Archers:
                return "Too many archers out";
            case CardType::Cannoneer:
                return "No cannoneers left this match";
            case CardType::Explosives:
                return "Fire arrows already armed";
            default:
                return "Not ready yet";
        }
    }
    // Cut down to the whole number the gauge shows: with 3.9 energy and a cost of 4 the text says
    // "you have 3".
    const int whole = static_cast<int>(playerEnergy);
    if (whole < ability.cost)
        return "Needs " + std::to_string(ability.cost) + " energy (you have " +
               std::to_string(whole) + ")";
    return {};
}

// Stays silent when RefusalText has no reason; otherwise the text goes out in the warning colour.
void UIManager::RefusedPress(CardType card) {
    std::string why = RefusalText(card);
    if (!why.empty()) ShowFeedback(why, true);
}

// This and the seven methods below give each card an entry without arguments; the rules all sit in
// UseBooster.
void UIManager::SendArmy() {
    UseBooster(CardType::Army);
}
void UIManager::SetExplosiveArrow() {
    UseBooster(CardType::Explosives);
}
void UIManager::SendGiant() {
    UseBooster(CardType::Giant);
}
void UIManager::SendArchers() {
    UseBooster(CardType::Archers);
}
void UIManager::IncreaseHealth() {
    UseBooster(CardType::Heal);
}
void UIManager::LaunchLog() {
    UseBooster(CardType::Log);
}
void UIManager::SendCannoneers() {
    UseBooster(CardType::Cannoneer);
}
void UIManager::SetShields() {
    UseBooster(CardType::Shield);
}

void UIManager::WriteCosts() {
    for (CardType card : kButtons) {
        BoosterView v = View(card);
        for (engine::ui::Text* t : {v.cost_T, v.next_T})
            if (t) t->text = std::to_string(AbilityOf(card).cost);
    }
}

// Drops the fraction and floors at zero: 12.7 shows as "+12", while 0.6 or a negative gain shows
// as a faint "+0".
void UIManager::ShowHealGain(float gain) {
    if (!heal_gain_T) return;
    const int whole = std::max(0, static_cast<int>(std::trunc(gain)));
    // Appended rather than "+" + to_string: GCC 12 warns (-Wrestrict) on that form wrongly.
    std::string text(1, '+');
    text += std::to_string(whole);
    // Assigned only on a change, so a repeated call with the same gain leaves the text object
    // untouched.
    if (heal_gain_T->text != text) heal_gain_T->text = std::move(text);
    heal_gain_T->color.w = whole > 0 ? 1.f : kDimmedFigureAlpha;
}

void UIManager::RefreshHealGain() {
    ShowHealGain(CastlesManager::Get().HealGain(PlayerType::Player));
}

// Fills the gauge by one frame and reacts when its whole number changes. While pauseTimer is up
// the whole step is skipped, so energy spent during a redraw is noticed after the redraw ends.
void UIManager::EnergyStep() {
    if (!InGameCanvas || !InGameCanvas->activeInHierarchy() || pauseTimer) return;
    // Full energy stops filling; the last step stops at the cap.
    if (playerEnergy < kMaxEnergy)
        playerEnergy = std::min(kMaxEnergy,
                                playerEnergy + playerEnergyIncreaseSpeed * engine::Time::deltaTime);
    const int whole = static_cast<int>(playerEnergy);
    // oldPlayerEnergy is the last whole number drawn. Costs are whole too, so refreshing the
    // buttons when this number changes is enough to catch a card becoming affordable.
    if (whole != oldPlayerEnergy) {
        if (whole > oldPlayerEnergy) {
            if (cards) cards->StartPopUp();
            if (whole >= static_cast<int>(kMaxEnergy)) engine::audio::PlayCue(cues::kEnergyFull);
            // Segments count from zero: reaching 4 energy pops up segment 3.
            const int part = whole - 1;
            if (part >= 0 && part < static_cast<int>(energyParts.size()))
                if (PopUpAnimator* p = energyParts[static_cast<size_t>(part)];
                    p && !p->gameObject().activeSelf())
                    p->Enabled(true, true);
        } else {
            // Spending can put out several segments at once, so a routine redraws them and filling
            // waits for it. An earlier redraw is stopped first, so that two do not work on the
            // same segments.
            pauseTimer = true;
            StopRoutine(energyPartsNumerator);
            energyPartsNumerator = StartRoutine(EnergyPartsController());
        }
        // Must follow the comparison above; were it left at the old value, the next step would see
        // the same change again.
        oldPlayerEnergy = whole;
        if (energy_T) energy_T->text = std::to_string(whole);
        CheckBoosters();
    }
    // Runs on every step, so the bar glides between whole numbers while the segments jump.
    if (energy_I) energy_I->fillAmount = playerEnergy / kMaxEnergy;
}

engine::Routine UIManager::EnergyPartsController() {
    // Redrawn from the top down, a segment every hundredth of a second.
    for (int i = static_cast<int>(energyParts.size()) - 1; i >= 0; --i) {
        if (cards) cards->StartPopUp();
        if (PopUpAnimator* p = energyParts[static_cast<size_t>(i)]) {
            // Energy is read anew for each segment, so a change during the sweep counts for those
            // still to come. At 4.6 energy segments 0 to 3 are on and the rest off.
            const bool on = i < static_cast<int>(playerEnergy);
            if (on != p->gameObject().activeSelf()) p->Enabled(on, on);
        }
        co_await engine::WaitForSeconds{0.01f};
    }
    // The gauge rests half a second more before pauseTimer lets EnergyStep fill it again.
    co_await engine::WaitForSeconds{0.5f};
    pauseTimer = false;
}

// For callers that bypass UseBooster, such as the tutorial's abilities. The three ability rows
// named here must have a feedback member, since it is read directly.
void UIManager::SetFeedBack(FeedBacks type) {
    const GlobalSettings& gs = GlobalSettings::Get();
    switch (type) {
        case FeedBacks::SendArmy:
            ShowFeedback(gs.*AbilityOf(CardType::Army).feedback, false);
            return;
        case FeedBacks::ShieldUp:
            ShowFeedback(gs.*AbilityOf(CardType::Shield).feedback, false);
            return;
        case FeedBacks::SetExplosives:
            ShowFeedback(gs.*AbilityOf(CardType::Explosives).feedback, false);
            return;
        case FeedBacks::SetCastleShield:
            ShowFeedback(gs.castleShieldUp, false);
            return;
    }
}

// Hands the text to the next slot in turn and starts its rise. With three slots the order runs 0,
// 1, 2, 0, so a slot still showing an older text is taken over. feedBacks must not be empty,
// because its size is the divisor.
void UIManager::ShowFeedback(const std::string& text, bool refusal) {
    if (text.empty() || !IsGameStarted) return;
    lastFeed = (lastFeed + 1) % static_cast<int>(feedBacks.size());
    const size_t at = static_cast<size_t>(lastFeed);
    engine::ui::Text* slot = feedBacks[at];
    if (!slot) return;
    // Position and colour are remembered on a slot's first use, before any animation has moved it.
    // Taken later, a text caught in mid-rise would make its raised place the new rest.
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
    // Applied at once, so a slot taken over in mid-rise drops back to its start before it is next
    // drawn.
    AnimateFeedback(at);
}

void UIManager::FeedbackStep() {
    // Tutorial steps stop the match's clock; their feedback still rises and fades.
    const float dt = OnTutorialLevel() ? engine::Time::unscaledDeltaTime : engine::Time::deltaTime;
    for (size_t i = 0; i < feedBacks.size(); ++i) {
        // A negative age marks an idle slot; ShowFeedback sets it to 0 to start one.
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
    // Time running out and the match ending take the same way out: the slot is put back to its
    // rest place and colour, so its next text starts clean.
    if (k >= 1.f || !IsGameStarted) {
        feedAge_[at] = -1.f;
        rt.anchoredPosition = feedRest_[at];
        slot->color = feedColor_[at];
        slot->gameObject().SetActive(false);
        return;
    }
    rt.anchoredPosition = feedRest_[at] + engine::Vector2(0.f, kRise * k);
    // Opaque for the first 70 percent, then fading evenly: at 1.02 s k is 0.85, which gives half
    // alpha at a height of 119.
    slot->color.w = k < 0.7f ? 1.f : 1.f - (k - 0.7f) / 0.3f;
}

void UIManager::SetInput(bool) {
    CheckBoosters();
}

void UIManager::ApplyLayout() {
    leftHandedLayout = framework::PlayerSettings::Get().leftHanded;
    // Mirroring undoes itself when run twice, so it runs only when the setting differs from what
    // is applied.
    if (mirrored_ == leftHandedLayout) return;
    mirrored_ = leftHandedLayout;
    for (engine::ui::RectTransform* rt : mirroredNodes) {
        if (!rt) continue;
        // Offset, anchors and pivot flip together: a node 20 to the right of the left edge ends up
        // 20 to the left of the right edge.
        rt->anchoredPosition.x = -rt->anchoredPosition.x;
        rt->anchorMin.x = 1.f - rt->anchorMin.x;
        rt->anchorMax.x = 1.f - rt->anchorMax.x;
        rt->pivot.x = 1.f - rt->pivot.x;
    }
}

}  // namespace game
