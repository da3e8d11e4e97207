#include "game/core/GameManager.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/base/Log.h"
#include "game/core/Cues.h"
#include "game/core/GlobalSettings.h"
#include "game/core/Level.h"
#include "game/core/LevelManager.h"
#include "game/framework/EventScript.h"
#include "game/framework/SA.h"
#include "game/framework/SaveSystem.h"

namespace game {

using framework::EventParams;
using framework::EventScript;
using framework::SA;

namespace {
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
    LoadData();
    co_await engine::NextFrame{};
    if (LevelManager* lm = LevelManager::instance.get())
        lm->SetLevel();
    else
        engine::Log::Warning("GameManager: no LevelManager in the scene; no level is placed");
    Call(seams.setUpUIs);
    Call(seams.initializeAttackers);
    prepared_ = true;
}

int GameManager::SavedLevelNumber() const {
    return SA::saveData().level + 1;
}

void GameManager::StartGame() {
    if (EventScript* es = EventScript::eventScript.get())
        es->LevelStart({{"level_number", SavedLevelNumber()}});
    SA::Save();
    isGameStarted = true;
    Level* level = Level::instance.get();
    // A build without the tutorial plays its level as an ordinary match, so a new player is
    // never left on a field where nothing opens the input.
    if (level && level->isTutorialLevel && seams.startTutorial && seams.tutorialEnableInput) {
        Call(seams.setInputEnded, false);
        Call(seams.setInputGameStarted, true);
        Call(seams.startTutorial);
        Call(seams.tutorialEnableInput, 1.52f);
    } else {
        Call(seams.startGetInput, true);
    }
    Call(seams.cameraInGame);
    SaveData();
}

void GameManager::EndGame(bool win) {
    if (EventScript* es = EventScript::eventScript.get())
        es->LevelEnd({{"level_number", SavedLevelNumber()}, {"result", win}});
    Call(seams.setInputGameStarted, false);
    if (!isGameStarted) return;  // a match ends once
    isGameStarted = false;
    Call(seams.cameraEndGame);
    engine::audio::PlayCue(win ? cues::kVictory : cues::kDefeat);
    if (win) {
        IncreaseCoins(CoinsResource::Win);
        Call(seams.updateCoins);
    }
    GlobalSettings* gs = GlobalSettings::instance.get();
    if (gs) gs->PlayHaptic();
    StartRoutine(End(win, gs ? gs->endGameDuration : 0.f));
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
        coins += levelCoins;
    else
        coins += (seams.maxLevelCoin ? seams.maxLevelCoin() : 0) / 3;
    co_await engine::WaitForSeconds{delay};
    Call(seams.endGameAfter);
    SaveData();
    SA::EndGame(win, true);
}

void GameManager::OnApplicationQuit() {
    SaveData();
}

void GameManager::DamagesFromLevel() {
    GlobalSettings* gs = GlobalSettings::instance.get();
    if (!gs) return;
    float c = gs->damageCurveForUI.Evaluate(static_cast<float>(arrowsLevel) / 10.f);
    arrowDamageGame = 10.f * c;
    arrowDamageUI = c;
}

void GameManager::LoadData() {
    GlobalSettings* gs = GlobalSettings::instance.get();
    if (!gs) {
        engine::Log::Error(
            "GameManager: no GlobalSettings in the scene; the progression is not "
            "loaded");
        return;
    }
    if (std::optional<Data> data = SaveSystem::Load()) {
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
    DamagesFromLevel();
    enemyCastleLevel =
        std::max(1, std::min(castleLevel + gs->enemyCastleLevelDifference, castleMaxLevel));
    enemyLevelStartCastleLevel = enemyCastleLevel;
    dataLoaded_ = true;
    Call(seams.setCastles, false);
}

void GameManager::SaveData() {
    // Before the progression is loaded the fields hold no player's values; writing them would
    // replace a real save with zeros.
    if (!dataLoaded_) return;
    SaveSystem::Save(Data(castleLevel, healthLevel, arrowsLevel, coins, castleUpgradePrice,
                          healthUpgradePrice, arrowsUpgradePrice));
}

void GameManager::IncreaseCoins(CoinsResource resource) {
    GlobalSettings* gs = GlobalSettings::instance.get();
    if (!gs) return;
    if (resource == CoinsResource::Kill) {
        levelCoins += gs->coinsPerKill;
        coins += gs->coinsPerKill;
    } else {
        levelCoins += gs->coinsPerWin;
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
    coins -= castleUpgradePrice;
    castleUpgradePrice += castlePriceIncreaseValue;
    castleLevel += 1;
    enemyCastleLevel = std::max(1, std::min(enemyCastleLevel, castleMaxLevel));
    Call(seams.setCastles, true);
}

void GameManager::UpgradeHealth() {
    if (coins - healthUpgradePrice < 0 || healthLevel >= healthMaxLevel) return;
    coins -= healthUpgradePrice;
    healthLevel += 1;
    GlobalSettings* gs = GlobalSettings::instance.get();
    charactersHealth = (gs ? gs->healthIncreaseValue : 0.f) * static_cast<float>(healthLevel) + 1.f;
    healthUpgradePrice += healthPriceIncreaseValue;
}

void GameManager::UpgradeArrows() {
    coins -= arrowsUpgradePrice;
    arrowsLevel += 1;
    arrowsUpgradePrice += arrowsPriceIncreaseValue;
    DamagesFromLevel();
    Call(seams.upgradeArchersGear, PlayerType::Player);
}

void GameManager::UpgradeArchersCount() {
    if (!CanUpgradeArchersCount()) return;
    coins -= healthUpgradePrice;
    charactersHealth += 0.2f;
    healthUpgradePrice += healthPriceIncreaseValue;
    Call(seams.setCastles, true);
}

int GameManager::GetCastleLevel(PlayerType side) const {
    return side == PlayerType::Player ? castleLevel : enemyCastleLevel;
}

int GameManager::GetPlayerLayer() const {
    GlobalSettings* gs = GlobalSettings::instance.get();
    return gs ? gs->playerWeaponsLayerID : 7;
}

int GameManager::GetEnemyLayer() const {
    GlobalSettings* gs = GlobalSettings::instance.get();
    return gs ? gs->enemyWeaponsLayerID : 8;
}

int GameManager::GetMyIndex(const Player* unit, PlayerType side) const {
    const auto& list = side == PlayerType::Player ? playerAttackers : enemyAttackers;
    auto it = std::find(list.begin(), list.end(), unit);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

const AISettings& GameManager::GetAIDifficulty() const {
    static const AISettings fallback;
    GlobalSettings* gs = GlobalSettings::instance.get();
    if (!gs) return fallback;
    LevelManager* lm = LevelManager::instance.get();
    Difficulty d = lm ? lm->GetDifficulty() : Difficulty::Beginner;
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
