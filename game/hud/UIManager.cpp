/*
 * Runs the shop, the coin counter and the end panel's coin flight, and sets up the HUD for a
 * match. The balance lives in GameManager: coins is the figure on screen, newCoins the target, and
 * Update closes the gap between them once UpdateCoins has set changeMoney. A purchase goes through
 * GameManager, then rewrites the rows, the target and the buttons. At the end of a match
 * EndGameBefore stores the result and EndGameAfter arms the flight. Update launches it through
 * MoveMoneys once a panel figure is active, and the landings come back as OnReached and
 * OnCompleted.
 */
#include "game/hud/UIManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/audio/AudioSystem.h"
#include "engine/base/Check.h"
#include "engine/base/Log.h"
#include "engine/platform/Input.h"
#include "engine/time/Time.h"
#include "game/core/GameManager.h"
#include "game/core/GlobalSettings.h"
#include "game/core/LevelManager.h"
#include "game/framework/ButtonClick.h"
#include "game/framework/Cues.h"
#include "game/framework/EventScript.h"
#include "game/framework/SA.h"
#include "game/hud/ShieldTimer.h"
#include "game/hud/UIMoveManager.h"

namespace game {

using framework::ButtonClick;
using framework::SA;

namespace {
void SetText(engine::ui::Text* t, const std::string& s) {
    if (t) t->text = s;
}
void Show(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}
}  // namespace

// Prints with fixed decimals, then trims: 1.10 becomes "1.1", and 2.00 loses its zeros and then
// the bare point to give "2".
std::string UIManager::ShortNumber(float value, int decimals) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, static_cast<double>(value));
    std::string s = buf;
    // Zeros are trimmed only after a decimal point; without this test 10 printed with no decimals
    // would shrink to "1".
    if (s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0')
            s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
    }
    return s;
}

// The latest UIManager to wake takes over instance.
void UIManager::Awake() {
    // Touch is single-pointer throughout (the UI and the aim read the first finger only).
    instance = this;
    // Hook once per object: a second call would connect the handlers again, and each landing would
    // then take two shares.
    HookFlightEvents();
}

void UIManager::HookFlightEvents() {
    // What the scene binds to the landings: the counter grows, and with the last coin it
    // settles on the true balance (kill coins already paid included).
    flightBindings_.push_back(OnReached.Connect([this] { ChangeMoneyText(); }));
    // The last coin adds its share like the others, then UpdateCoins sets the real balance as the
    // target. If the landings bring the counter to 290 and the balance is 300, Update counts the
    // remaining 10.
    flightBindings_.push_back(OnCompleted.Connect([this] {
        ChangeMoneyText();
        UpdateCoins();
    }));
}

void UIManager::Start() {
    GameManager& gm = GameManager::Get();
    // Both figures start equal, so the counter doesn't run when the scene opens.
    coins = newCoins = gm.coins;
    oldUpgradeLevel = gm.arrowsLevel;
    ShowCoins();
    // The shop opens once the upgrade hint is due: not on the first level, and only after the
    // first-match hint; the hint then points at the arrows until they are upgraded.
    const auto& save = SA::saveData();
    Show(upgradeCards, save.secondTutorialShowed);
    // This comes after the saved flag has set the shop's visibility, because a due hint must show
    // the shop even though that flag is still false. upgradeTut lets Update run the hint's step.
    if (UpgradeHintDue()) {
        upgradeTut = true;
        Show(tutTexts[3], true);
        Show(hands[2], true);
        Show(upgradeCards, true);
    }
}

void UIManager::SetUpUIs() {
    playerEnergyIncreaseSpeed = GlobalSettings::Get().energyIncreaseSpeed;
    FillShopTexts();
    LevelManager& lm = LevelManager::Get();
    SetText(level_T, "LEVEL " + std::to_string(lm.level));
    // Must follow FillShopTexts, which writes plain prices into all three rows; CheckUpgradables
    // then replaces the price of a row at its maximum with "MAX".
    CheckUpgradables();
    playerEnergy = 0.f;
    // The feedback texts are copied in during the match without a new buffer.
    for (engine::ui::Text* t : feedBacks)
        if (t) t->text.reserve(64);
    engine::audio::PlayMusic(cues::kMusicMenu);
    oldPlayerEnergy = 0;
    CheckBoosters();
    WriteCosts();
    SetText(energy_T, "0");
    if (energy_I) energy_I->fillAmount = 0.f;
}

void UIManager::FillShopTexts() {
    GameManager& gm = GameManager::Get();
    WriteShopRows();
    SetText(castlePrice_T, std::to_string(gm.castleUpgradePrice));
    SetText(archersPrice_T, std::to_string(gm.healthUpgradePrice));
    SetText(arrowsPrice_T, std::to_string(gm.arrowsUpgradePrice));
    // Snaps the counter to the balance instead of counting towards it.
    coins = newCoins = gm.coins;
    ShowCoins();
}

namespace {
// Keeps trailing zeros, unlike ShortNumber: 1.5 gives "1.50", so the two arrow figures line up in
// form.
std::string TwoDecimals(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(v));
    return text;
}
// Levels count from 1 and the list from 0, so level 3 reads entry 2. A level outside the list is
// clamped to its nearest end, and an empty list gives 0.
float CastleHealthAt(const GlobalSettings& gs, int level) {
    const auto& list = gs.playerHealthSettings;
    if (list.empty()) return 0.f;
    const size_t i = static_cast<size_t>(std::clamp(level, 1, static_cast<int>(list.size())) - 1);
    return list[i].castleHealth;
}
// Now, then after the purchase. Each headline breaks its line before its figures.
constexpr const char* kTo = " -> ";  // the font has no arrow glyph
std::string Storeys(int n) {
    return std::to_string(n) + (n == 1 ? " storey" : " storeys");
}
}  // namespace

// Reads only gm and the global settings, so it needs no UIManager in the scene. Each row compares
// its level with its maximum: below it the text shows the next purchase, at or above it "the
// most".
ShopRowTexts UIManager::ShopRows(const GameManager& gm) {
    const GlobalSettings& gs = GlobalSettings::Get();
    ShopRowTexts r;
    // Castle: what the next level adds, and that the opponent's castle follows it.
    const int castle = gm.castleLevel;
    if (castle < gs.castleMaxUpgradeValue) {
        // The gain is the difference between two levels' health, rounded to a whole number: 149.6
        // shows as "+150". If the health list ends before the level limit, both reads clamp to the
        // last entry and the gain shows as 0.
        const float more = CastleHealthAt(gs, castle + 1) - CastleHealthAt(gs, castle);
        r.castle = "Castle: " + Storeys(castle + 1) + ",\n+" +
                   std::to_string(static_cast<int>(std::lround(more))) + " health";
        r.castleDetail = "Their castle grows too";
    } else {
        r.castle = "Castle: " + Storeys(castle) + ",\nthe most";
        r.castleDetail = std::to_string(static_cast<int>(CastleHealthAt(gs, castle))) + " health";
    }
    // The characters' health multiplier, now and after the purchase.
    const int health = gm.healthLevel;
    const std::string healthNow = "Archers' health\nx" + ShortNumber(gm.charactersHealth);
    if (health < gs.healthMaxUpgradeValue) {
        // The current multiplier is read from GameManager but the next one is worked out here, so
        // this formula must stay in step with the upgrade itself. With an increase of 0.1 at level
        // 2, the next figure is 0.1 * 3 + 1 = 1.3.
        const float next = gs.healthIncreaseValue * static_cast<float>(health + 1) + 1.f;
        r.health = healthNow + kTo + "x" + ShortNumber(next);
        r.healthDetail = "Level " + std::to_string(health) + kTo + std::to_string(health + 1);
    } else {
        r.health = healthNow + ", the most";
        r.healthDetail = "Level " + std::to_string(health);
    }
    // An arrow's hit, now and after the purchase (the figure the curve gives the shop).
    const int arrows = gm.arrowsLevel;
    const std::string hitNow = "Arrows: hit\n" + TwoDecimals(gm.arrowDamageUI);
    if (arrows < gs.arrowMaxUpgradeValue) {
        // The curve takes a tenth of the level: at level 3 the next hit is read at 0.4.
        const float next = gs.damageCurveForUI.Evaluate(static_cast<float>(arrows + 1) / 10.f);
        r.arrows = hitNow + kTo + TwoDecimals(next);
        r.arrowsDetail = "Level " + std::to_string(arrows) + kTo + std::to_string(arrows + 1);
    } else {
        r.arrows = hitNow + ", the most";
        r.arrowsDetail = "Level " + std::to_string(arrows);
    }
    return r;
}

void UIManager::WriteShopRows() {
    GameManager& gm = GameManager::Get();
    const ShopRowTexts r = ShopRows(gm);
    SetText(castleLevel_T, r.castle);
    SetText(castleCurLevel_T, r.castleDetail);
    SetText(archersLevel_T, r.health);
    SetText(archersCurLevel_T, r.healthDetail);
    SetText(arrowsLevel_T, r.arrows);
    SetText(arrowsCurLevel_T, r.arrowsDetail);
}

void UIManager::ShowCoins() {
    SetText(coins_T, std::to_string(coins));
}

void UIManager::StartGame() {
    engine::audio::PlayMusic(cues::kMusicMatch);
    StartRoutine(StartGameController());
}

// isWin must be set before the coin flight starts, since MatchPayout chooses its sum by it.
// Clearing IsGameStarted stops the energy and heal-gain steps in Update.
void UIManager::EndGameBefore(bool win) {
    isWin = win;
    IsGameStarted = false;
    Show(afterGameCanvas, false);
    Show(InGameCanvas, false);
    CheckBoosters();
}

void UIManager::EndGameAfter() {
    // Without the seam the losing figure is 0. The division drops the remainder, so 100 gives 33;
    // MatchPayout uses the same sum, so the coins that fly match the figure on the panel.
    int maxLevelCoin = GameManager::seams.maxLevelCoin ? GameManager::seams.maxLevelCoin() : 0;
    SetText(levelLoseCoins_T, std::to_string(maxLevelCoin / 3));
    GameManager& gm = GameManager::Get();
    SetText(levelWinCoins_T, std::to_string(gm.levelCoins));
    // The match controller saves the paid balance right after this, before the panel opens:
    // the flight only shows coins that are already kept.
    flightPending_ = true;
    flightWait_ = 0.f;
}

int UIManager::MatchPayout() const {
    if (isWin) {
        return GameManager::Get().levelCoins;
    }
    return (GameManager::seams.maxLevelCoin ? GameManager::seams.maxLevelCoin() : 0) / 3;
}

// Cleared first so that Update launches the flight once. With no mover, no coins to send or no
// icon to fly to, the counter runs straight to the balance instead.
void UIManager::MoveMoneys() {
    flightPending_ = false;
    UIMoveManager* mm = UIMoveManager::scr.get();
    if (!KF_CHECK(mm != nullptr, "the coin flight needs the scene's UIMoveManager")) {
        UpdateCoins();
        return;
    }
    moneyCount = mm->count;
    // Each landing adds its whole share; the shares add up to the payout exactly.
    payoutShares_ = UIMoveManager::SplitValue(moneyCount, MatchPayout());
    landed_ = 0;
    // Stops a count already running, so that Update and the landings don't both move the counter.
    changeMoney = false;
    if (moneyCount <= 0 || !coinIcon) {
        UpdateCoins();
        return;
    }
    engine::ui::RectTransform* from =
        winCoinsStartPos && winCoinsStartPos->gameObject().activeInHierarchy() ? winCoinsStartPos
                                                                               : loseCoinsStartPos;
    // With no panel figure set, the coins start and end on the icon; they still land, so the
    // payout is still counted.
    if (!from) from = coinIcon;
    const engine::Vector2 a = from->screenPosition();
    const engine::Vector2 b = coinIcon->screenPosition();
    // A landing runs later than this call, so the callback holds a Ref and does nothing if the
    // UIManager is gone by then.
    engine::Ref<UIManager> self(this);
    for (int i = 0; i < moneyCount; ++i) {
        const bool last = i == moneyCount - 1;
        mm->StartMove({a.x, a.y, 0.f}, {b.x, b.y, 0.f}, 0.5f, static_cast<float>(i) / 10.f,
                      [self, last] {
                          if (!self) return;
                          if (last)
                              self->OnCompleted.Invoke();
                          else
                              self->OnReached.Invoke();
                      });
    }
}

void UIManager::ChangeMoneyText() {
    if (moneyCount <= 0) return;
    // Shares are taken in landing order through landed_, not by coin number. A landing beyond the
    // last share adds nothing.
    if (landed_ < static_cast<int>(payoutShares_.size()))
        coins += payoutShares_[static_cast<size_t>(landed_)];
    ++landed_;
    ShowCoins();
}

void UIManager::Update() {
    ApplyLayout();
    FeedbackStep();
    // Waits for a panel figure to be active in the hierarchy, not just for the match to end. The
    // delay uses unscaled time, so it doesn't depend on the match's time scale.
    if (flightPending_ &&
        ((winCoinsStartPos && winCoinsStartPos->gameObject().activeInHierarchy()) ||
         (loseCoinsStartPos && loseCoinsStartPos->gameObject().activeInHierarchy()))) {
        flightWait_ += engine::Time::unscaledDeltaTime;
        if (flightWait_ >= coinFlightDelay) MoveMoneys();
    }
    if (dragToMove && dragToMove->activeSelf() && engine::Input::GetMouseButtonDown(0))
        dragToMove->SetActive(false);
    if (upgradeTut && UpgradeHintDue()) UpgradeTut();
    // The coin counter closes a tenth of the gap a frame, the last nine coins one by one.
    if (changeMoney && coins != newCoins) {
        int d = std::abs(newCoins - coins);
        // A gap of 95 moves by 9, then 86 by 8. Below 10 the division would give 0 and the counter
        // would stall, hence the step of 1.
        int step = d > 9 ? d / 10 : 1;
        if (newCoins > coins) {
            // Each rise of the counter rings a coin, a little higher each time.
            engine::audio::PlayCue(cues::kCoinLand, 1.f,
                                   1.f + std::min(0.6f, 0.04f * static_cast<float>(coinTicks_)));
            ++coinTicks_;
        }
        coins += newCoins > coins ? step : -step;
        ShowCoins();
        CheckUpgradables();
    } else {
        // Reaching the target ends the run and resets the coin sound, so the next run starts again
        // from its lowest tone.
        changeMoney = false;
        coinTicks_ = 0;
    }
    if (IsGameStarted) {
        if (!FirstHintDone()) {
            if (swipeTut) SwipeTut();
            if (cardTut) CardTut();
        }
        EnergyStep();
        RefreshHealGain();
    }
}

void UIManager::UpdateCoins() {
    newCoins = GameManager::Get().coins;
    changeMoney = true;
}

// The two shadows are opposites, so one of them shows at a time. A row without a button still
// updates its shadows.
void UIManager::SetRow(engine::GameObject* activeShadow, engine::GameObject* deactiveShadow,
                       ButtonClick* button, bool buyable) {
    Show(activeShadow, buyable);
    Show(deactiveShadow, !buyable);
    if (!button) return;
    if (buyable)
        button->SetEnabled(true);
    else
        button->Disable();
}

// Below the maximum only the price and its coin are touched, leaving the state SetRow gave the
// row. At the maximum the row is switched off whatever the balance.
void UIManager::SetPrice(engine::ui::Text* price, engine::GameObject* coinIcon,
                         engine::GameObject* activeShadow, engine::GameObject* deactiveShadow,
                         ButtonClick* button, bool atMax, int value) {
    if (!atMax) {
        SetText(price, std::to_string(value));
        Show(coinIcon, true);
        return;
    }
    if (price) {
        price->text = "MAX";
        // The coin icon is hidden at the maximum, so "MAX" moves to its anchor and is centred.
        price->rectTransform().anchoredPosition = engine::Vector2(0.f);
        price->alignment = engine::ui::TextAnchor::MiddleCenter;
    }
    Show(coinIcon, false);
    SetRow(activeShadow, deactiveShadow, button, false);
}

void UIManager::CheckUpgradables() {
    GameManager& gm = GameManager::Get();
    const GlobalSettings* gs = &GlobalSettings::Get();
    // SetRow runs before SetPrice for each row, because SetPrice has the last word on a row at its
    // maximum.
    SetRow(castle_activeShadow, castle_deactiveShadow, castle_BC, gm.CanUpgradeCastle());
    SetRow(archers_activeShadow, archers_deactiveShadow, archers_BC, gm.CanUpgradeHealth());
    SetRow(arrows_activeShadow, arrows_deactiveShadow, arrows_BC, gm.CanUpgradeArrows());
    SetPrice(castlePrice_T, castleCoins_O, castle_activeShadow, castle_deactiveShadow, castle_BC,
             gm.castleLevel >= gs->castleMaxUpgradeValue, gm.castleUpgradePrice);
    SetPrice(archersPrice_T, archersCoins_O, archers_activeShadow, archers_deactiveShadow,
             archers_BC, gm.healthLevel >= gs->healthMaxUpgradeValue, gm.healthUpgradePrice);
    SetPrice(arrowsPrice_T, arrowsCoins_O, arrows_activeShadow, arrows_deactiveShadow, arrows_BC,
             gm.arrowsLevel >= gs->arrowMaxUpgradeValue, gm.arrowsUpgradePrice);
}

// Called before the purchase with the level about to be reached, so buying from level 2 reports 3.
// Nothing is sent when the scene has no EventScript.
void UIManager::SendUpgradeEvent(const char* type, int level) {
    framework::EventScript* es = framework::EventScript::eventScript.get();
    if (!es) return;
    es->CustomEvent("upgrade", {{"level_number", SA::saveData().levelNumber()},
                                {"upgradeType", std::string(type)},
                                {"upgradeLevel", level},
                                {"costs", coins}});
}

void UIManager::UpgradeCastle() {
    GameManager& gm = GameManager::Get();
    if (!gm.CanUpgradeCastle()) return;
    engine::Log::Info("0");
    SendUpgradeEvent("castle", gm.castleLevel + 1);
    // Takes the balance before the purchase, so the counter runs down from the old figure to the
    // new one. If the purchase takes 500 to 380, the gap is 120 and the first step is 12.
    coins = gm.coins;
    gm.UpgradeCastle();
    WriteShopRows();
    UpdateCoins();
    CheckUpgradables();
}

void UIManager::UpgradeArrows() {
    GameManager& gm = GameManager::Get();
    if (!gm.CanUpgradeArrows()) return;
    SendUpgradeEvent("arrows", gm.arrowsLevel + 1);
    coins = gm.coins;
    gm.UpgradeArrows();
    WriteShopRows();
    UpdateCoins();
    CheckUpgradables();
}

void UIManager::UpgradeCharactersHealth() {
    GameManager& gm = GameManager::Get();
    coins = gm.coins;
    gm.UpgradeHealth();  // refuses by itself when it cannot pay or is at the maximum
    WriteShopRows();
    UpdateCoins();
    CheckUpgradables();
}

// Sends no upgrade event. The shop has no row for this count, but the other rows are checked again
// because the purchase changes what the player can afford.
void UIManager::UpgradeArchersCount() {
    GameManager& gm = GameManager::Get();
    if (!gm.CanUpgradeArchersCount()) return;
    engine::Log::Info("1");
    coins = gm.coins;
    gm.UpgradeArchersCount();
    WriteShopRows();
    UpdateCoins();
    CheckUpgradables();
}

void UIManager::ResetShieldTimer(PlayerType side) {
    // The HUD counts down only the player's character shields, so the opponent's side is ignored.
    if (side != PlayerType::Player) return;
    // The giant button's cost text comes back with the shields' countdown.
    if (sendGiant_T) sendGiant_T->gameObject().SetActive(true);
    if (shieldTimer) shieldTimer->Reset(GlobalSettings::Get().attackerShieldDuration);
}

}  // namespace game
