#include "game/core/GameManager.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/base/Check.h"
#include "engine/base/Log.h"
#include "engine/platform/FileTransaction.h"
#include "engine/time/Time.h"
#include "game/core/Challenge.h"
#include "game/core/GlobalSettings.h"
#include "game/core/Level.h"
#include "game/core/LevelManager.h"
#include "game/core/MatchStats.h"
#include "game/core/PhysicsLayers.h"
#include "game/core/Saturating.h"
#include "game/framework/Cues.h"
#include "game/framework/EventScript.h"
#include "game/framework/Manager.h"
#include "game/framework/RecordFile.h"
#include "game/framework/SA.h"
#include "game/framework/SaveSystem.h"

namespace game {

using framework::EventParams;
using framework::EventScript;
using framework::SA;

namespace {
// Every seam is checked at StartGame; an empty one is still skipped so that a release build
// carries on after logging the check.
template <class F, class... A>
void Call(const F& fn, A&&... args) {
    if (fn) fn(std::forward<A>(args)...);
}
}  // namespace

void GameManager::Awake() {
    if (!instance) instance = this;
    float progress = seams.loadProgress ? seams.loadProgress() : 0.f;
    if (progress == 1.0f) {
        StopRoutine(loading);
        loading = StartRoutine(GameStartManager());
    }
    FillArcherSlots(archersPositionContainerPlayer);
    FillArcherSlots(archersPositionContainerEnemy);
}

void GameManager::FillArcherSlots(std::vector<PositionsContainer>& slots) {
    // Three rows of two, each row narrower and one unit further back:
    // (2, 1) (-2, 1) (1.4, 0) (-1.4, 0) (0.8, -1) (-0.8, -1).
    float x = 2.f, z = 1.f;
    for (int i = 1; i <= 6; ++i) {
        slots.push_back({99, {x, 0.f, z}});
        if (i % 2 == 1) {
            x = -x;
        } else {
            x = -0.6f - x;
            z -= 1.f;
        }
    }
}

engine::Routine GameManager::GameStartManager() {
    MatchStats::current = {};
    LoadData();
    co_await engine::NextFrame{};
    LevelManager& lm = LevelManager::Get();
    lm.SetLevel();
    Call(seams.setUpUIs);
    Call(seams.initializeAttackers);
    prepared_ = true;
}

int GameManager::SavedLevelNumber() const {
    return SA::saveData().levelNumber();
}

void GameManager::StartGame() {
    const std::string missing = seams.Missing();
    KF_CHECK(missing.empty(), "GameManager: match seams not connected: " + missing +
                                  " (connect them in content/MatchWiring.cpp)");
    if (EventScript* es = EventScript::eventScript.get())
        es->LevelStart({{"level_number", SavedLevelNumber()}});
    // The challenge chosen before the start holds for the whole match, over the level's pace.
    const LevelManager* lm = LevelManager::Find();
    ChallengeSetting::StartMatch(GlobalSettings::Get().LevelPace(lm ? lm->level : 1));
    MatchStats::current.coinsAtStart = coins;
    isGameStarted = true;
    matchEnded_ = false;
    Level& level = Level::Get();
    if (level.isTutorialLevel) {
        Call(seams.setInputEnded, false);
        Call(seams.setInputGameStarted, true);
        Call(seams.startTutorial);
        Call(seams.tutorialEnableInput, 1.52f);
    } else {
        Call(seams.startGetInput, true);
    }
    Call(seams.cameraInGame);
    SaveProgress();
}

void GameManager::EndGame(bool win) {
    Call(seams.setInputGameStarted, false);
    // A match ends once: a castle that falls later (units or arrows still on the field) is
    // scenery, and reports nothing.
    if (!isGameStarted) return;
    isGameStarted = false;
    matchEnded_ = true;
    if (EventScript* es = EventScript::eventScript.get())
        es->LevelEnd({{"level_number", SavedLevelNumber()}, {"result", win}});
    GentleOffer::Record(SavedLevelNumber(), win);
    Call(seams.cameraEndGame);
    // The stinger alone closes the match: its loop stops, and the menu's waits for the
    // before-game screen.
    engine::audio::StopMusic();
    engine::audio::PlayCue(win ? cues::kVictory : cues::kDefeat);
    if (win) {
        IncreaseCoins(CoinsResource::Win);
        Call(seams.updateCoins);
    }
    GlobalSettings::Edit().PlayHaptic();
    StartRoutine(End(win, GlobalSettings::Get().endGameDuration));
}

void GameManager::LeaveMatch(const char* how) {
    if (!isGameStarted) return;  // an ended match has reported its end already
    isGameStarted = false;
    if (EventScript* es = EventScript::eventScript.get())
        es->LevelEnd({{"level_number", SavedLevelNumber()}, {"result", std::string(how)}});
}

void GameManager::SettleField(bool win) {
    // The losing side's units die without paying kill coins; the winners stop where they are.
    // Cannoneers are left as they are.
    const std::pair<std::vector<Player*>*, bool> lists[] = {
        {&enemyAttackers, win}, {&playerAttackers, !win}, {&playerArchers, !win},
        {&enemyArchers, win},   {&playerGiants, !win},    {&enemyGiants, win}};
    for (const auto& [list, dies] : lists)
        for (Player* unit : *list)
            Call(seams.settleUnit, unit, dies);
}

engine::Routine GameManager::End(bool win, float delay) {
    SettleField(win);
    Call(seams.endGameBefore, win);
    if (win)
        coins = SaturatingAdd(coins, levelCoins);
    else
        coins = SaturatingAdd(coins, (seams.maxLevelCoin ? seams.maxLevelCoin() : 0) / 3);
    // From here the match's coins are in the balance and its level is not yet advanced: a quit
    // before the delay is over saves the match end itself, never the coins alone.
    endPending_ = true;
    endWin_ = win;
    co_await engine::WaitForSeconds{delay};
    Call(seams.endGameAfter);
    if (endSavedEarly_) {
        // Saved when the game went to the background during the delay; the panel is still due.
        endSavedEarly_ = false;
        if (framework::Manager* m = framework::Manager::manager.get())
            endWin_ ? m->WinPanel() : m->LosePanel();
        co_return;
    }
    SaveMatchEnd(true);
}

bool GameManager::SaveMatchEnd(bool openPanel) {
    if (!endPending_) return true;
    endPending_ = false;
    // The win's level and its coins land together: a kill during the save leaves both files
    // as they were before the match or both as after it, so no reward is paid twice.
    framework::SaveData after = SA::saveData();
    if (endWin_) after.CountWin();
    return framework::SaveTogether(
        [&] {
            SA::EndGame(endWin_, openPanel);
            return SaveData();
        },
        ProgressNote(after.level));
}

bool GameManager::SaveProgress() {
    if (!dataLoaded_) return false;
    purchaseSaveIn_ = -1.f;
    return framework::SaveTogether([&] { return SA::Save() && SaveData(); },
                                   ProgressNote(SA::saveData().level));
}

void GameManager::Update() {
    // Purchases are saved once the player pauses between them, not one write a tap.
    if (purchaseSaveIn_ < 0.f) return;
    purchaseSaveIn_ -= engine::Time::unscaledDeltaTime;
    if (purchaseSaveIn_ < 0.f) SaveProgress();
}

void GameManager::PurchaseMade() {
    purchaseSaveIn_ = kPurchaseSaveDelay;
}

void GameManager::OnApplicationQuit() {
    // A match that has ended but is not saved yet is saved as its end, in one transaction.
    if (endPending_)
        SaveMatchEnd(false);
    else
        SaveProgress();
}

// A hidden browser tab or a phone's background app may be closed with no quit: what the
// player bought since the last save is kept now.
void GameManager::OnApplicationPause() {
    // The same single save as a quit: a match in its end delay is saved as its end (its panel
    // still opens when the delay is over), never its coins alone.
    if (endPending_) {
        endSavedEarly_ = true;
        SaveMatchEnd(false);
    } else {
        SaveProgress();
    }
}

void GameManager::DamagesFromLevel() {
    float c =
        GlobalSettings::Get().damageCurveForUI.Evaluate(static_cast<float>(arrowsLevel) / 10.f);
    arrowDamageGame = 10.f * c;
    arrowDamageUI = c;
    const int enemyArrows = std::clamp(enemyCastleLevel, 1, std::max(arrowsMaxLevel, 1));
    enemyArrowDamageGame = 10.f * GlobalSettings::Get().damageCurveForUI.Evaluate(
                                      static_cast<float>(enemyArrows) / 10.f);
}

void GameManager::LoadData() {
    const GlobalSettings* gs = &GlobalSettings::Get();
    SaveSystem::SetLimits(
        {gs->castleMaxUpgradeValue, gs->healthMaxUpgradeValue, gs->arrowMaxUpgradeValue});
    if (std::optional<Data> data = SaveSystem::Current()) {
        castleLevel = data->castleLevel;
        healthLevel = data->healthLevel;
        arrowsLevel = data->arrowsLevel;
        castleUpgradePrice = data->castleUpgradePrice;
        healthUpgradePrice = data->healthUpgradePrice;
        arrowsUpgradePrice = data->arrowsUpgradePrice;
        coins = data->coins;
        playerLevelStartCastleLevel = castleLevel;
        charactersHealth = gs->healthIncreaseValue * static_cast<float>(healthLevel) + 1.f;
    } else {
        castleLevel = healthLevel = arrowsLevel = playerLevelStartCastleLevel = 1;
        coins = 0;
        charactersHealth = 1.f;
        castleUpgradePrice = gs->castleUpgradePrice;
        healthUpgradePrice = gs->healthUpgradePrice;
        arrowsUpgradePrice = gs->arrowUpgradePrice;
    }
    castlePriceIncreaseValue = gs->castlePriceIncreaseValue;
    healthPriceIncreaseValue = gs->healthPriceIncreaseValue;
    arrowsPriceIncreaseValue = gs->arrowPriceIncreaseValue;
    castleMaxLevel = gs->castleMaxUpgradeValue;
    healthMaxLevel = gs->healthMaxUpgradeValue;
    arrowsMaxLevel = gs->arrowMaxUpgradeValue;
    enemyCastleLevel =
        std::max(1, std::min(castleLevel + gs->enemyCastleLevelDifference, castleMaxLevel));
    DamagesFromLevel();  // the opponent's from its castle level
    enemyLevelStartCastleLevel = enemyCastleLevel;
    dataLoaded_ = true;
    Call(seams.setCastles, false);
}

bool GameManager::SaveData() {
    // Before the progression is loaded the fields hold no player's values; writing them would
    // replace a real save with zeros.
    if (!dataLoaded_) return false;
    savedCoins_ = coins;
    return SaveSystem::Save(Data(castleLevel, healthLevel, arrowsLevel, coins, castleUpgradePrice,
                                 healthUpgradePrice, arrowsUpgradePrice));
}

// Read by scripts/killtest: the state both save files hold once the save that follows is on
// disk. Taken from the game's own state, not from the files written, and logged as the writing
// of that save begins (a save that joined a later one before its turn is never logged).
std::string GameManager::ProgressNote(int level) const {
    if (!dataLoaded_) return {};
    return "saving progress: level " + std::to_string(level) + ", coins " + std::to_string(coins) +
           ", castle " + std::to_string(castleLevel) + ", health " + std::to_string(healthLevel) +
           ", arrows " + std::to_string(arrowsLevel);
}

void GameManager::IncreaseCoins(CoinsResource resource) {
    const GlobalSettings* gs = &GlobalSettings::Get();
    if (resource == CoinsResource::Kill) {
        // A kill pays while the match runs; once it has ended its coins are counted and saved.
        if (!isGameStarted) return;
        levelCoins = SaturatingAdd(levelCoins, gs->coinsPerKill);
        coins = SaturatingAdd(coins, gs->coinsPerKill);
    } else {
        levelCoins = SaturatingAdd(levelCoins, gs->coinsPerWin);
    }
}

bool GameManager::CanUpgradeCastle() const {
    return coins >= castleUpgradePrice && castleLevel < castleMaxLevel;
}
bool GameManager::CanUpgradeHealth() const {
    return coins >= healthUpgradePrice && healthLevel < healthMaxLevel;
}
bool GameManager::CanUpgradeArrows() const {
    return coins >= arrowsUpgradePrice && arrowsLevel < arrowsMaxLevel;
}
bool GameManager::CanUpgradeArchersCount() const {
    return coins >= healthUpgradePrice && charactersHealth < static_cast<float>(healthMaxLevel);
}

void GameManager::UpgradeCastle() {
    coins = SaturatingSub(coins, castleUpgradePrice);
    castleUpgradePrice = SaturatingAdd(castleUpgradePrice, castlePriceIncreaseValue);
    castleLevel += 1;
    enemyCastleLevel = std::max(1, std::min(enemyCastleLevel, castleMaxLevel));
    Call(seams.setCastles, true);
    PurchaseMade();
}

void GameManager::UpgradeHealth() {
    if (coins - healthUpgradePrice < 0 || healthLevel >= healthMaxLevel) return;
    coins = SaturatingSub(coins, healthUpgradePrice);
    healthLevel += 1;
    charactersHealth =
        GlobalSettings::Get().healthIncreaseValue * static_cast<float>(healthLevel) + 1.f;
    healthUpgradePrice = SaturatingAdd(healthUpgradePrice, healthPriceIncreaseValue);
    PurchaseMade();
}

void GameManager::UpgradeArrows() {
    coins = SaturatingSub(coins, arrowsUpgradePrice);
    arrowsLevel += 1;
    arrowsUpgradePrice = SaturatingAdd(arrowsUpgradePrice, arrowsPriceIncreaseValue);
    DamagesFromLevel();
    Call(seams.upgradeArchersGear, PlayerType::Player);
    PurchaseMade();
}

void GameManager::UpgradeArchersCount() {
    if (!CanUpgradeArchersCount()) return;
    coins = SaturatingSub(coins, healthUpgradePrice);
    charactersHealth += 0.2f;
    healthUpgradePrice = SaturatingAdd(healthUpgradePrice, healthPriceIncreaseValue);
    Call(seams.setCastles, true);
    PurchaseMade();
}

GameManager::MatchSide GameManager::Side(PlayerType side) {
    if (side == PlayerType::Player)
        return {.castleLevel = castleLevel,
                .arrowDamage = arrowDamageGame,
                .logStart = playerLogStartPosition,
                .standLine = PlayerMiddleArchersStopPostion,
                .standSlots = archersPositionContainerPlayer,
                .shieldTimer = playerAttackersShieldNumerator};
    return {.castleLevel = enemyCastleLevel,
            .arrowDamage = enemyArrowDamageGame,
            .logStart = enemyLogStartPosition,
            .standLine = EnemyMiddleArchersStopPostion,
            .standSlots = archersPositionContainerEnemy,
            .shieldTimer = enemyAttackersShieldNumerator};
}

int GameManager::GetCastleLevel(PlayerType side) const {
    return side == PlayerType::Player ? castleLevel : enemyCastleLevel;
}

int GameManager::GetPlayerLayer() const {
    return layer::PlayerWeapons;
}

int GameManager::GetEnemyLayer() const {
    return layer::EnemyWeapons;
}

int GameManager::GetMyIndex(const Player* unit, PlayerType side) const {
    const auto& list = side == PlayerType::Player ? playerAttackers : enemyAttackers;
    auto it = std::find(list.begin(), list.end(), unit);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

const AISettings& GameManager::GetAIDifficulty() const {
    const GlobalSettings* gs = &GlobalSettings::Get();
    LevelManager& lm = LevelManager::Get();
    const Difficulty d = lm.GetDifficulty();
    switch (d) {
        case Difficulty::Easy:
            return gs->easy;
        case Difficulty::Normal:
            return gs->normal;
        case Difficulty::Hard:
            return gs->hard;
        default:
            return gs->beginner;
    }
}

}  // namespace game
