#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/services/Haptics.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GlobalSettings.h"
#include "game/core/LevelManager.h"
#include "game/framework/BootFixture.h"
#include "game/framework/EventScript.h"
#include "game/framework/Manager.h"
#include "game/framework/SaveSystem.h"

namespace {

using namespace game;
using engine::GameObject;

// Where a finger must land to press a named button: the middle of its hit area.
engine::Vector2 ButtonCentre(const std::string& root) {
    GameObject* go = GameObject::Find(root);
    if (!go) return engine::Vector2(-1.f);
    auto* hit = go->transform().Find("Button");
    auto* rt = hit ? hit->gameObject().GetComponent<engine::ui::RectTransform>() : nullptr;
    if (!rt) return engine::Vector2(-1.f);
    engine::Rect r = rt->screenRect();
    return {r.x + r.width * 0.5f, r.y + r.height * 0.25f};  // below the label's middle
}

bool Shown(GameObject* go) {
    return go && go->activeInHierarchy();
}

int CountLines(const std::string& path, const std::string& event, int levelNumber) {
    std::ifstream in(path);
    int n = 0;
    for (std::string line; std::getline(in, line);) {
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded() || j["event"] != event) continue;
        for (auto& kv : j["data"])
            if (kv["key"] == "level_number" && kv["value"] == std::to_string(levelNumber)) ++n;
    }
    return n;
}

class GameFlow : public BootTest {};

TEST_F(GameFlow, BootPlayWinAndNextMatch) {
    engine::LogCapture log;
    engine::SceneManager::LoadScene(content::kLoaderScene);
    ASSERT_TRUE(StepUntil([] { return InGameScene() && gm() && gm()->prepared(); }, 5.f));
    UIManager* ui = UIManager::Find();
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(framework::LoadScript::loadProgress, 1.f);
    EXPECT_EQ(ui->level_T->text, "LEVEL 1");
    EXPECT_EQ(ui->coins_T->text, "0");
    EXPECT_TRUE(Shown(ui->beforeGameCanvas));
    EXPECT_FALSE(Shown(ui->InGameCanvas));
    EXPECT_FALSE(Shown(ui->upgradeCards));  // the shop opens from the second level on
    EXPECT_EQ(engine::services::Social::activationCount(), 1);

    // The finger lands on the play button once the screen has faded in and popped it in.
    Simulate(0.6f);
    engine::Vector2 play = ButtonCentre("Play");
    ASSERT_GE(play.x, 0.f);
    engine::services::HapticsRecorder haptics;
    Tap(play);
    Step(2);
    EXPECT_TRUE(gm()->isGameStarted);
    EXPECT_TRUE(ui->IsGameStarted);
    EXPECT_TRUE(framework::SA::IsGame());
    EXPECT_FALSE(Shown(ui->beforeGameCanvas));
    EXPECT_TRUE(Shown(ui->InGameCanvas));
    EXPECT_FALSE(Shown(ui->dragToMove)) << "level 1 is the tutorial's: its panels teach the drag";
    EXPECT_EQ(haptics.Count(engine::services::HapticPattern::LightImpact), 1);
    EXPECT_TRUE(log.Contains("level_start"));
    EXPECT_EQ(CountLines(dataDir + "/analytics.jsonl", "progression_start", 1), 1);

    // A second tap on the same spot is an aim press now: the hint goes, nothing restarts.
    Tap(play);
    EXPECT_FALSE(Shown(ui->dragToMove));
    EXPECT_EQ(CountLines(dataDir + "/analytics.jsonl", "progression_start", 1), 1);

    // The end comes by a call (the castles are not in this scene yet).
    gm()->EndGame(true);
    Step();
    EXPECT_FALSE(Shown(ui->InGameCanvas));
    float endDuration = GlobalSettings::Edit().endGameDuration;
    Simulate(endDuration * 0.9f);
    GameObject* winPanel = &framework::Manager::manager->allPanels[2]->gameObject();
    ASSERT_NE(winPanel, nullptr);
    EXPECT_FALSE(winPanel->activeSelf());
    Simulate(endDuration * 0.2f);
    EXPECT_TRUE(winPanel->activeSelf());
    EXPECT_EQ(ui->levelWinCoins_T->text, std::to_string(GlobalSettings::Edit().coinsPerWin));
    EXPECT_EQ(framework::SA::saveData().level, 1);
    EXPECT_EQ(SaveSystem::Load()->coins, GlobalSettings::Edit().coinsPerWin);

    // The panel's button reloads the game scene, one level on.
    int loads = engine::SceneManager::loadCount();
    Simulate(0.8f);  // the card and its button pop in
    engine::Vector2 next = ButtonCentre("Next");
    ASSERT_GE(next.x, 0.f);
    Tap(next);
    ASSERT_TRUE(StepUntil([&] { return engine::SceneManager::loadCount() > loads; }, 2.f));
    EXPECT_TRUE(InGameScene());
    ASSERT_TRUE(StepUntil([] { return gm() && gm()->prepared(); }, 1.f));
    EXPECT_EQ(LevelManager::Get().level, 2);
    EXPECT_EQ(UIManager::Get().level_T->text, "LEVEL 2");
    EXPECT_EQ(UIManager::Get().coins_T->text, std::to_string(GlobalSettings::Edit().coinsPerWin));
    // Won without the tutorial's steps: the first-match hint is still due, and the shop opens
    // only after it.
    EXPECT_FALSE(framework::SA::saveData().firstTutorialShowed);
    EXPECT_FALSE(Shown(UIManager::Get().upgradeCards));
    // The loader did not run again and its object is still the one kept.
    EXPECT_EQ(engine::services::Social::activationCount(), 1);
    EXPECT_NE(framework::SA::Init.get(), nullptr);
    EXPECT_EQ(engine::FindObjectsOfType<framework::LoadScript>().size(), 1u);
}

TEST_F(GameFlow, LossReplaysTheLevelAndQuitKeepsTheCoins) {
    engine::SceneManager::LoadScene(content::kLoaderScene);
    ASSERT_TRUE(StepUntil([] { return InGameScene() && gm() && gm()->prepared(); }, 5.f));
    Simulate(0.6f);
    Tap(ButtonCentre("Play"));
    Step(2);
    ASSERT_TRUE(gm()->isGameStarted);
    gm()->coins += 35;  // kill coins paid during the match
    gm()->EndGame(false);
    Simulate(GlobalSettings::Edit().endGameDuration + 0.2f);
    EXPECT_TRUE(framework::Manager::manager->allPanels[3]->gameObject().activeSelf());
    // The lose figure is a third of what the castle's characters and a win were worth.
    int maxLevelCoin = GameManager::seams.maxLevelCoin ? GameManager::seams.maxLevelCoin() : 0;
    EXPECT_EQ(UIManager::Get().levelLoseCoins_T->text, std::to_string(maxLevelCoin / 3));
    const int balance = gm()->coins;
    EXPECT_GE(balance, 35);
    Simulate(0.8f);
    int loads = engine::SceneManager::loadCount();
    Tap(ButtonCentre("Retry"));
    ASSERT_TRUE(StepUntil([&] { return engine::SceneManager::loadCount() > loads; }, 2.f));
    ASSERT_TRUE(StepUntil([] { return gm() && gm()->prepared(); }, 1.f));
    EXPECT_EQ(LevelManager::Get().level, 1);
    EXPECT_EQ(UIManager::Get().coins_T->text, std::to_string(balance));

    // Closing the app writes the progression with what the shop spent.
    gm()->coins = 20;
    world->Quit();
    EXPECT_EQ(SaveSystem::Load()->coins, 20);
}

TEST_F(GameFlow, AStartInTheGameSceneGoesThroughTheLoader) {
    engine::SceneManager::LoadScene(content::kGameScene);
    ASSERT_NE(gm(), nullptr);
    Step(2);
    EXPECT_FALSE(gm() && gm()->prepared());  // the load progress was not full
    EXPECT_EQ(engine::SceneManager::activeSceneIndex(), content::kLoaderScene);
    ASSERT_TRUE(StepUntil([] { return InGameScene() && gm() && gm()->prepared(); }, 5.f));
    EXPECT_EQ(engine::FindObjectsOfType<framework::LoadScript>().size(), 1u);
}

}  // namespace
