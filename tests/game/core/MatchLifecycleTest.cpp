/*
 * Drives the match controller through a headless scene, from creation to start, kills, end, quit
 * and background, and checks what it pays, shows, reports and saves. A test that plays a match
 * first loads the save record with Boot, creates the controller and steps two frames, since the
 * level is placed and the UIs are set up only then. Effects on the rest of the game are read from
 * the fixture's recorded calls and flags. Saved values are checked by loading the files again,
 * with SA::Reset before SA::LoadAll so that the level comes from the disk and not from memory.
 */
#include <gtest/gtest.h>

#include "game/core/DebugKeys.h"

#include <algorithm>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/Input.h"
#include "engine/time/Time.h"
#include "game/core/Level.h"
#include "game/core/MatchSceneFixture.h"
#include "game/framework/SaveShow.h"
#include "game/framework/SaveSystem.h"

using engine::services::AnalyticsKind;
using game::CoinsResource;
using game::Data;
using game::PanelType;
using game::SaveSystem;
using game::framework::SA;

namespace {

class MatchLifecycle : public MatchScene {};

// With no save on disk the controller logs one failed reload and falls back to level 1 upgrades,
// zero coins and the prices in the settings. The checks before Step(2) cover what creation alone
// does; those after it cover the later frames.
TEST_F(MatchLifecycle, FirstRunPreparesFromTheSettings) {
    engine::LogCapture log;
    Boot();
    MakeGameManager();
    // Preparation step 1 runs inside creation.
    EXPECT_EQ(log.Count("Could not reload the data"), 1);
    EXPECT_EQ(gm->castleLevel, 1);
    EXPECT_EQ(gm->healthLevel, 1);
    EXPECT_EQ(gm->arrowsLevel, 1);
    EXPECT_EQ(gm->playerLevelStartCastleLevel, 1);
    EXPECT_EQ(gm->coins, 0);
    EXPECT_FLOAT_EQ(gm->charactersHealth, 1.f);
    EXPECT_EQ(gm->castleUpgradePrice, settings->castleUpgradePrice);
    EXPECT_EQ(gm->healthUpgradePrice, settings->healthUpgradePrice);
    EXPECT_EQ(gm->arrowsUpgradePrice, settings->arrowUpgradePrice);
    EXPECT_EQ(gm->castleMaxLevel, settings->castleMaxUpgradeValue);
    EXPECT_EQ(gm->enemyCastleLevel, 1);
    // At arrows level 1 the curve is sampled at 0.1, and the damage used in the match is ten times
    // the value shown in the UI.
    EXPECT_FLOAT_EQ(gm->arrowDamageUI, settings->damageCurveForUI.Evaluate(0.1f));
    EXPECT_FLOAT_EQ(gm->arrowDamageGame, 10.f * gm->arrowDamageUI);
    EXPECT_EQ(calls, std::vector<std::string>{"setCastles(false)"});
    EXPECT_EQ(levels->placedLevel(), nullptr);  // one frame later

    Step(2);
    ASSERT_NE(levels->placedLevel(), nullptr);
    EXPECT_EQ(levels->level, 1);
    ASSERT_NE(game::Level::Find(), nullptr);
    EXPECT_TRUE(game::Level::Get().isTutorialLevel);
    // The list was not cleared since creation, so setCastles(false) is still its first entry and
    // the two new calls follow in order.
    EXPECT_EQ(calls,
              (std::vector<std::string>{"setCastles(false)", "setUpUIs", "initializeAttackers"}));
    EXPECT_TRUE(gm->prepared());
    // Nothing is written before the match starts.
    EXPECT_FALSE(engine::FileExists(SaveSystem::path()));
    EXPECT_FALSE(engine::FileExists(SA::savePath()));
    EXPECT_TRUE(PanelShown(PanelType::menu));
    EXPECT_TRUE(PanelShown(PanelType::level));
    EXPECT_FALSE(PanelShown(PanelType::game));
}

TEST_F(MatchLifecycle, UnfinishedLoadingPreparesNothingAndQuitKeepsTheSave) {
    ASSERT_TRUE(SaveSystem::Save(Data(3, 2, 4, 500, 450, 100, 230)));
    Boot();
    // This must be set before the controller is created, because creation already runs the first
    // preparation step and would find the loading finished at the default of 1.
    loadProgress = 0.9f;
    MakeGameManager();
    // One frame more than a loaded scene needs to place its level, so an empty call list means
    // that preparation is held back and not merely late.
    Step(3);
    EXPECT_FALSE(gm->dataLoaded());
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(levels->placedLevel(), nullptr);
    world->Quit();  // must not write the untouched fields over the player's progress
    auto back = SaveSystem::Load();
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, Data(3, 2, 4, 500, 450, 100, 230));
}

TEST_F(MatchLifecycle, ArcherSlotsAreThreeRowsOfTwo) {
    Boot();
    MakeGameManager();
    // Row r lies at x = ±(2 - 0.6r) and z = 1 - r, with the positive side first. Slot 3 is the
    // second of row 1, so it is at x = -1.4, z = 0.
    const float expected[6][2] = {{2, 1}, {-2, 1}, {1.4f, 0}, {-1.4f, 0}, {0.8f, -1}, {-0.8f, -1}};
    for (auto* slots : {&gm->archersPositionContainerPlayer, &gm->archersPositionContainerEnemy}) {
        ASSERT_EQ(slots->size(), 6u);
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ((*slots)[i].index, 99);
            EXPECT_NEAR((*slots)[i].position.x, expected[i][0], 1e-5f) << i;
            EXPECT_EQ((*slots)[i].position.y, 0.f);
            EXPECT_NEAR((*slots)[i].position.z, expected[i][1], 1e-5f) << i;
        }
    }
}

// A whole first match won: start writes both files, kills are paid at once and again with the
// win, the end panel opens after endGameDuration and the saved level advances.
TEST_F(MatchLifecycle, WonMatchPaysKillCoinsTwiceAndAdvancesTheLevel) {
    engine::services::AnalyticsRecorder analytics;
    Boot();
    MakeGameManager();
    Step(2);
    // Drops the preparation calls, so that the comparison below holds the calls of the match start
    // alone.
    calls.clear();
    SA::StartGame(true);
    gm->StartGame();
    EXPECT_TRUE(gm->isGameStarted);
    EXPECT_TRUE(SA::IsGame());
    EXPECT_TRUE(PanelShown(PanelType::game));
    // Level 1 is the tutorial level: the tutorial opens input.
    EXPECT_EQ(calls, (std::vector<std::string>{"inputEnded(false)", "startTutorial",
                                               "tutorialEnableInput(1.52)", "cameraInGame"}));
    // This seam only sets a flag and adds nothing to the call list, which is why it is checked
    // apart from the list above.
    EXPECT_TRUE(inputGameStarted);
    ASSERT_EQ(analytics.events.size(), 1u);
    EXPECT_EQ(analytics.events[0].kind, AnalyticsKind::ProgressionStart);
    EXPECT_EQ(analytics.events[0].data.Get("level_number"), "1");
    ASSERT_TRUE(engine::FileExists(SA::savePath()));
    ASSERT_TRUE(engine::FileExists(SaveSystem::path()));

    Simulate(1.5f);
    // Each kill pays 5, so three make 15, added both to the balance and to the coins of this
    // match.
    for (int i = 0; i < 3; ++i)
        gm->IncreaseCoins(CoinsResource::Kill);
    EXPECT_EQ(gm->coins, 15);
    EXPECT_EQ(gm->levelCoins, 15);

    calls.clear();
    gm->EndGame(true);
    EXPECT_FALSE(gm->isGameStarted);
    EXPECT_FALSE(inputGameStarted);
    // The win bonus joins the match coins first, and that sum is then added to a balance that
    // already holds the 15 from the kills. This is how the kills count twice and the bonus once.
    EXPECT_EQ(gm->levelCoins, 15 + settings->coinsPerWin);
    EXPECT_EQ(gm->coins, 15 + 15 + settings->coinsPerWin);  // paid before the wait
    EXPECT_EQ(calls,
              (std::vector<std::string>{"cameraEndGame", "updateCoins", "endGameBefore(win)"}));
    EXPECT_FALSE(PanelShown(PanelType::win));

    // The two waits bracket the delay: 0.1 s before its end the panel is still closed, and 0.2 s
    // later, 0.1 s past the end, it is open.
    Simulate(settings->endGameDuration - 0.1f);
    EXPECT_FALSE(PanelShown(PanelType::win));
    Simulate(0.2f);
    EXPECT_TRUE(PanelShown(PanelType::win));
    EXPECT_FALSE(PanelShown(PanelType::game));
    EXPECT_FALSE(SA::IsGame());
    EXPECT_EQ(Count("endGameAfter"), 1);

    ASSERT_EQ(analytics.events.size(), 2u);
    EXPECT_EQ(analytics.events[1].kind, AnalyticsKind::ProgressionComplete);
    EXPECT_EQ(analytics.events[1].data.Get("result"), "True");
    // The 1.5 s played before the end are cut to whole seconds, not rounded, so the report says 1.
    // The end delay is not part of it.
    EXPECT_EQ(analytics.events[1].data.Get("level_time"), "1");

    // Both files read back as the next scene load will.
    auto data = SaveSystem::Load();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->coins, 15 + 15 + settings->coinsPerWin);
    SA::Reset();
    SA::LoadAll();
    EXPECT_EQ(SA::saveData().level, 1);

    // The analytics log and the save command see the same match.
    auto log = engine::ReadFileText(dataDir + "/analytics.jsonl");
    ASSERT_TRUE(log);
    // The log holds one line for each event, here the start and the completion.
    EXPECT_EQ(std::count(log->begin(), log->end(), '\n'), 2);
    EXPECT_NE(log->find("progression_complete"), std::string::npos);
    std::ostringstream out, err;
    EXPECT_EQ(game::framework::RunSaveCommand({"save", "show"}, dataDir, out, err), 0) << err.str();
    EXPECT_NE(out.str().find("\"StandardAssets.SaveData\""), std::string::npos);
    EXPECT_NE(out.str().find("\"Data\""), std::string::npos);
}

TEST_F(MatchLifecycle, LostMatchPaysAThirdOfTheCastleCoinsAndKeepsTheLevel) {
    Boot();
    MakeGameManager();
    Step(2);
    // The seam reads this field when it is called, so setting it after preparation is early enough
    // for EndGame to use it.
    maxLevelCoin = 100;
    gm->StartGame();
    gm->IncreaseCoins(CoinsResource::Kill);  // paid once on a loss
    gm->EndGame(false);
    Simulate(settings->endGameDuration + 0.1f);
    // The division is in integers: 100 / 3 gives 33, and with the 5 already paid for the kill the
    // balance is 38. The match coins are not added again as they are on a win.
    EXPECT_EQ(gm->coins, 5 + 100 / 3);
    EXPECT_TRUE(PanelShown(PanelType::lose));
    EXPECT_EQ(SaveSystem::Load()->coins, 38);
    SA::Reset();
    SA::LoadAll();
    EXPECT_EQ(SA::saveData().level, 0);
}

// A match is reported once: a second end (the other castle falling in the same moment, or later
// under units still on the field) only stops the input again.
TEST_F(MatchLifecycle, ASecondEndGameOnlyRepeatsTheInputStop) {
    engine::services::AnalyticsRecorder analytics;
    engine::services::HapticsRecorder haptics;
    Boot();
    MakeGameManager();
    Step(2);
    gm->StartGame();
    Simulate(2.5f);
    gm->EndGame(true);
    // Raised again by hand, so the check after the second EndGame shows that this call lowered it
    // and not the first one.
    inputGameStarted = true;
    Step(1);
    gm->EndGame(false);
    EXPECT_FALSE(inputGameStarted);
    EXPECT_EQ(gm->levelCoins, settings->coinsPerWin);
    Simulate(settings->endGameDuration + 0.5f);
    gm->EndGame(false);  // after the end delay, when the saved level has moved on
    // No kills were made, so the balance is exactly one win bonus. A second payment from either
    // later call would show here.
    EXPECT_EQ(gm->coins, settings->coinsPerWin);
    EXPECT_EQ(haptics.Count(engine::services::HapticPattern::LightImpact), 1);
    EXPECT_TRUE(PanelShown(PanelType::win));
    EXPECT_FALSE(PanelShown(PanelType::lose));
    ASSERT_EQ(analytics.events.size(), 2u);
    EXPECT_EQ(analytics.events[1].kind, AnalyticsKind::ProgressionComplete);
    // The saved level is 1 by now, but the event keeps the number the match was played under,
    // which was 1 while the saved level was still 0.
    EXPECT_EQ(analytics.events[1].data.Get("level_number"), "1");
    EXPECT_EQ(analytics.events[1].data.Get("level_time"), "2");
    EXPECT_EQ(SA::saveData().level, 1);
}

// level_time is playing time: seconds spent paused (the pause menu, the app in the background,
// a tutorial panel) do not count.
TEST_F(MatchLifecycle, LevelTimeLeavesOutPauses) {
    engine::services::AnalyticsRecorder analytics;
    Boot();
    MakeGameManager();
    Step(2);
    gm->StartGame();
    Simulate(1.5f);
    // Time scale 0 stands for the pause. The playing time is 1.5 s before it and 1 s after it, 2.5
    // s cut to 2; with the 30 s counted it would be 32.
    engine::Time::timeScale = 0.f;
    Simulate(30.f);
    engine::Time::timeScale = 1.f;
    Simulate(1.f);
    gm->EndGame(false);
    ASSERT_EQ(analytics.events.size(), 2u);
    EXPECT_EQ(analytics.events[1].data.Get("level_time"), "2");
}

// The player wins, so enemy units are settled with true (they die) and the player's with false
// (they stop).
TEST_F(MatchLifecycle, EndSettlesTheLosersByDeathAndStopsTheWinners) {
    Boot();
    MakeGameManager();
    Step(2);
    // Units are only compared by address here.
    int units[7];
    // These pointers do not lead to real units, so nothing may read through them. No frame is
    // stepped once the lists are filled, and the settle seam just stores the address.
    auto u = [&](int i) { return reinterpret_cast<game::Player*>(&units[i]); };
    gm->enemyAttackers = {u(0)};
    gm->playerAttackers = {u(1)};
    gm->playerArchers = {u(2)};
    gm->enemyArchers = {u(3)};
    gm->playerGiants = {u(4)};
    gm->enemyGiants = {u(5)};
    gm->playerCannoneers = {u(6)};
    gm->StartGame();
    gm->EndGame(true);
    // The vectors are compared in order, so this also fixes the order in which EndGame walks its
    // lists. The cannoneer u(6) is in a list but is not passed to the seam.
    std::vector<std::pair<game::Player*, bool>> expected = {
        {u(0), true}, {u(1), false}, {u(2), false}, {u(3), true}, {u(4), false}, {u(5), true}};
    EXPECT_EQ(settled, expected);
}

TEST_F(MatchLifecycle, QuitDuringAMatchSavesTheCoinsEarnedSoFar) {
    Boot();
    MakeGameManager();
    Step(2);
    gm->StartGame();
    gm->IncreaseCoins(CoinsResource::Kill);
    gm->IncreaseCoins(CoinsResource::Kill);
    world->Quit();
    // Two kills at 5 each. The match had no end, so there is no bonus, no second payment for the
    // kills and no level gained.
    EXPECT_EQ(SaveSystem::Load()->coins, 10);
    SA::Reset();
    SA::LoadAll();
    EXPECT_EQ(SA::saveData().level, 0);
}

// A hidden browser tab may be closed with no quit: going to the background keeps an upgrade
// bought on the before-game screen, and before the progression is loaded writes nothing.
TEST_F(MatchLifecycle, GoingToTheBackgroundKeepsAnUpgradeJustBought) {
    for (bool loaded : {false, true}) {
        SCOPED_TRACE(loaded ? "loaded" : "still loading");
        if (loaded) {
            // The test framework runs these once for a test, so the second pass rebuilds the world
            // by hand. Plain fixture fields keep their values through this, which is why
            // loadProgress is set in both passes.
            TearDown();
            SetUp();
        }
        ASSERT_TRUE(SaveSystem::Save(Data(3, 2, 4, 500, 450, 100, 230)));
        Boot();
        loadProgress = loaded ? 1.f : 0.9f;
        MakeGameManager();
        Step(2);
        ASSERT_EQ(gm->dataLoaded(), loaded);
        if (loaded) gm->UpgradeHealth();
        // No frame passes between the purchase and this call, so the delayed save of purchases has
        // had no time to run and the write must come from going to the background.
        world->EnterBackground();
        auto back = SaveSystem::Load();
        ASSERT_TRUE(back);
        // The upgrade raises the second field, the health level, from 2 to 3, takes its price of
        // 100 from the 500 coins and raises that price for the next one.
        EXPECT_EQ(*back, loaded ? Data(3, 3, 4, 400, 450, 100 + gm->healthPriceIncreaseValue, 230)
                                : Data(3, 2, 4, 500, 450, 100, 230));
    }
}

TEST_F(MatchLifecycle, KeypadOneAddsAWinBonusToTheMatchCoinsOnlyWithTheDebugKeys) {
    Boot();
    MakeGameManager();
    Step(2);
    gm->StartGame();
    // The key is held for one frame so that the controller's update can see it, then released for
    // one frame so that the next press counts as a new one.
    auto press = [this] {
        engine::Input::KeyDown(engine::KeyCode::Keypad1);
        Step(1);
        engine::Input::KeyUp(engine::KeyCode::Keypad1);
        Step(1);
    };
    press();
    EXPECT_EQ(gm->levelCoins, 0) << "a player's game ignores the key";
    game::DebugKeys::enabled = true;
    engine::Input::KeyDown(engine::KeyCode::Keypad1);
    Step(1);
    engine::Input::KeyUp(engine::KeyCode::Keypad1);
    Step(1);
    EXPECT_EQ(gm->levelCoins, settings->coinsPerWin);
    EXPECT_EQ(gm->coins, 0);  // the balance moves only at the end
    EXPECT_EQ(Count("updateCoins"), 1);
    gm->EndGame(true);
    Simulate(settings->endGameDuration + 0.1f);
    // The key put one bonus into the match coins and the win added another; both reach the balance
    // together.
    EXPECT_EQ(gm->coins, 2 * settings->coinsPerWin);
}

TEST_F(MatchLifecycle, HapticThrottlePlaysOneLightImpactPerQuarterSecond) {
    engine::services::HapticsRecorder haptics;
    Boot();
    MakeGameManager();
    Step(1);  // Start of GlobalSettings
    // Both requests fall in the same frame, so the second meets the lock set by the first and is
    // dropped.
    settings->PlayHaptic();
    settings->PlayHaptic();
    EXPECT_EQ(haptics.requests.size(), 1u);
    Step(1);  // the first lock lasts one frame
    settings->PlayHaptic();
    EXPECT_EQ(haptics.requests.size(), 2u);
    // 0.2 s is inside the quarter-second lock of the second impact. The further 0.1 s below brings
    // it to 0.3 s, past the lock.
    Simulate(0.2f);
    settings->PlayHaptic();  // still locked
    EXPECT_EQ(haptics.requests.size(), 2u);
    Simulate(0.1f);
    settings->PlayHaptic();
    EXPECT_EQ(haptics.requests.size(), 3u);
    EXPECT_EQ(haptics.Count(engine::services::HapticPattern::LightImpact), 3);

    // Switched off in the app settings: nothing at all.
    SA::Settings.otherSettings.haptics = false;
    // Waits well past the lock, so the silence that follows comes from the switch and not from the
    // throttle. The direct SA call obeys the switch too.
    Simulate(0.5f);
    settings->PlayHaptic();
    SA::PlayHaptic(SA::HapticTypes::HeavyImpact);
    EXPECT_EQ(haptics.requests.size(), 3u);
}

}  // namespace
