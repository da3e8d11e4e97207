#include "game/hud/UIManager.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/base/Check.h"
#include "engine/base/Log.h"
#include "engine/platform/Input.h"
#include "game/core/GameManager.h"
#include "game/core/GlobalSettings.h"
#include "game/core/LevelManager.h"
#include "game/framework/ButtonClick.h"
#include "game/framework/EventScript.h"
#include "game/framework/SA.h"
#include "game/hud/ShieldTimer.h"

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

std::string UIManager::ShortNumber(float value, int decimals) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, static_cast<double>(value));
    std::string s = buf;
    if (s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0')
            s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
    }
    return s;
}

bool UIManager::FirstHintDone() {
    return SA::saveData().firstTutorialShowed || !seams.startFirstMatchHint;
}

void UIManager::Awake() {
    // Touch is single-pointer throughout (the UI and the aim read the first finger only).
    instance = this;
}

void UIManager::Start() {
    if (GameManager* gm = GameManager::instance.get()) {
        coins = newCoins = gm->coins;
        oldUpgradeLevel = gm->arrowsLevel;
    }
    ShowCoins();
    // The shop opens once the upgrade hint is due: not on the first level, and only after the
    // first-match hint.
    const auto& save = SA::saveData();
    Show(upgradeCards, save.secondTutorialShowed || (save.level > 0 && FirstHintDone()));
}

void UIManager::SetUpUIs() {
    playerEnergyIncreaseSpeed = GlobalSettings::Get().energyIncreaseSpeed;
    FillShopTexts();
    LevelManager* lm = LevelManager::instance.get();
    if (KF_CHECK(lm != nullptr, "the level title needs the match's LevelManager"))
        SetText(level_T, "LEVEL " + std::to_string(lm->level));
    CheckUpgradables();
    playerEnergy = 0.f;
}

void UIManager::FillShopTexts() {
    GameManager* gm = GameManager::instance.get();
    if (!KF_CHECK(gm != nullptr, "the shop reads and spends through the GameManager")) return;
    SetText(castleLevel_T, std::to_string(gm->castleLevel));
    SetText(castleCurLevel_T, std::to_string(gm->castleLevel));
    SetText(arrowsLevel_T, std::to_string(gm->arrowsLevel));
    char dmg[32];
    std::snprintf(dmg, sizeof dmg, "%.2f", static_cast<double>(gm->arrowDamageUI));
    SetText(arrowsCurLevel_T, dmg);
    SetText(archersLevel_T, std::to_string(gm->healthLevel));
    SetText(archersCurLevel_T, ShortNumber(gm->charactersHealth));
    SetText(castlePrice_T, std::to_string(gm->castleUpgradePrice));
    SetText(archersPrice_T, std::to_string(gm->healthUpgradePrice));
    SetText(arrowsPrice_T, std::to_string(gm->arrowsUpgradePrice));
    coins = newCoins = gm->coins;
    ShowCoins();
}

void UIManager::ShowCoins() {
    SetText(coins_T, std::to_string(coins));
}

void UIManager::StartGame() {
    StartRoutine(StartGameController());
}

void UIManager::EndGameBefore(bool win) {
    isWin = win;
    IsGameStarted = false;
    Show(afterGameCanvas, false);
    Show(InGameCanvas, false);
}

void UIManager::EndGameAfter() {
    int maxLevelCoin = GameManager::seams.maxLevelCoin ? GameManager::seams.maxLevelCoin() : 0;
    SetText(levelLoseCoins_T, std::to_string(maxLevelCoin / 3));
    GameManager* gm = GameManager::instance.get();
    if (!KF_CHECK(gm != nullptr, "the end panel shows the GameManager's match coins")) return;
    SetText(levelWinCoins_T, std::to_string(gm->levelCoins));
}

void UIManager::Update() {
    if (dragToMove && dragToMove->activeSelf() && engine::Input::GetMouseButtonDown(0))
        dragToMove->SetActive(false);
    // The coin counter closes a tenth of the gap a frame, the last nine coins one by one.
    if (changeMoney && coins != newCoins) {
        int d = std::abs(newCoins - coins);
        int step = d > 9 ? d / 10 : 1;
        coins += newCoins > coins ? step : -step;
        ShowCoins();
        CheckUpgradables();
    } else {
        changeMoney = false;
    }
}

void UIManager::UpdateCoins() {
    if (GameManager* gm = GameManager::instance.get()) newCoins = gm->coins;
    changeMoney = true;
}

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
        price->rectTransform().anchoredPosition = engine::Vector2(0.f);
        price->alignment = engine::ui::TextAnchor::MiddleCenter;
    }
    Show(coinIcon, false);
    SetRow(activeShadow, deactiveShadow, button, false);
}

void UIManager::CheckUpgradables() {
    GameManager* gm = GameManager::instance.get();
    const GlobalSettings* gs = &GlobalSettings::Get();
    if (!KF_CHECK(gm != nullptr, "the shop reads and spends through the GameManager")) return;
    SetRow(castle_activeShadow, castle_deactiveShadow, castle_BC, gm->CanUpgradeCastle());
    SetRow(archers_activeShadow, archers_deactiveShadow, archers_BC, gm->CanUpgradeHealth());
    SetRow(arrows_activeShadow, arrows_deactiveShadow, arrows_BC, gm->CanUpgradeArrows());
    SetPrice(castlePrice_T, castleCoins_O, castle_activeShadow, castle_deactiveShadow, castle_BC,
             gm->castleLevel >= gs->castleMaxUpgradeValue, gm->castleUpgradePrice);
    SetPrice(archersPrice_T, archersCoins_O, archers_activeShadow, archers_deactiveShadow,
             archers_BC, gm->healthLevel >= gs->healthMaxUpgradeValue, gm->healthUpgradePrice);
    SetPrice(arrowsPrice_T, arrowsCoins_O, arrows_activeShadow, arrows_deactiveShadow, arrows_BC,
             gm->arrowsLevel >= gs->arrowMaxUpgradeValue, gm->arrowsUpgradePrice);
}

void UIManager::SendUpgradeEvent(const char* type, int level) {
    framework::EventScript* es = framework::EventScript::eventScript.get();
    if (!es) return;
    es->CustomEvent("upgrade", {{"level_number", SA::saveData().level + 1},
                                {"upgradeType", std::string(type)},
                                {"upgradeLevel", level},
                                {"costs", coins}});
}

void UIManager::UpgradeCastle() {
    GameManager* gm = GameManager::instance.get();
    if (!KF_CHECK(gm != nullptr, "the shop reads and spends through the GameManager") ||
        !gm->CanUpgradeCastle())
        return;
    engine::Log::Info("0");
    SendUpgradeEvent("castle", gm->castleLevel + 1);
    coins = gm->coins;
    gm->UpgradeCastle();
    SetText(castleLevel_T, std::to_string(gm->castleLevel));
    SetText(castleCurLevel_T, std::to_string(gm->castleLevel));
    UpdateCoins();
    CheckUpgradables();
}

void UIManager::UpgradeArrows() {
    GameManager* gm = GameManager::instance.get();
    if (!KF_CHECK(gm != nullptr, "the shop reads and spends through the GameManager") ||
        !gm->CanUpgradeArrows())
        return;
    SendUpgradeEvent("arrows", gm->arrowsLevel + 1);
    coins = gm->coins;
    gm->UpgradeArrows();
    SetText(arrowsLevel_T, std::to_string(gm->arrowsLevel));
    char dmg[32];
    std::snprintf(dmg, sizeof dmg, "%.2f", static_cast<double>(gm->arrowDamageUI));
    SetText(arrowsCurLevel_T, dmg);
    UpdateCoins();
    CheckUpgradables();
}

void UIManager::UpgradeCharactersHealth() {
    GameManager* gm = GameManager::instance.get();
    if (!KF_CHECK(gm != nullptr, "the shop reads and spends through the GameManager")) return;
    coins = gm->coins;
    gm->UpgradeHealth();  // refuses by itself when it cannot pay or is at the maximum
    SetText(archersLevel_T, std::to_string(gm->healthLevel));
    SetText(archersCurLevel_T, ShortNumber(gm->charactersHealth));
    UpdateCoins();
    CheckUpgradables();
}

void UIManager::UpgradeArchersCount() {
    GameManager* gm = GameManager::instance.get();
    if (!KF_CHECK(gm != nullptr, "the shop reads and spends through the GameManager") ||
        !gm->CanUpgradeArchersCount())
        return;
    engine::Log::Info("1");
    coins = gm->coins;
    gm->UpgradeArchersCount();
    SetText(archersLevel_T, ShortNumber(gm->charactersHealth));
    UpdateCoins();
    CheckUpgradables();
}

void UIManager::ResetShieldTimer(PlayerType side) {
    if (side != PlayerType::Player || !shieldTimer) return;
    shieldTimer->Reset(GlobalSettings::Get().attackerShieldDuration);
}

}  // namespace game
