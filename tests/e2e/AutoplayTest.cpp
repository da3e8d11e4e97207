#include <gtest/gtest.h>

#include <algorithm>

#include <unistd.h>
#include <filesystem>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>
#include "content/Autoplay.h"
#include "engine/base/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Assets.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/FileTransaction.h"
#include "engine/platform/Files.h"
#include "engine/platform/InputRecorder.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/SaveWriter.h"
#include "engine/platform/Screen.h"
#include "engine/platform/ScriptedInput.h"
#include "game/bot/AutoPlayer.h"
#include "game/core/GameManager.h"
#include "game/framework/RecordFile.h"
#include "game/framework/SA.h"
#include "game/framework/SaveData.h"
#include "game/framework/SaveSystem.h"
#include "support/Gestures.h"
#include "support/ResetStatics.h"

namespace {

// Three matches in a row by the bot from a fresh install, as a player would play them:
// each one load of the game scene, progress kept in the data folder between them.
class AutoplayRun : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = (std::filesystem::temp_directory_path() /
               ("keepfall-autoplay-" + std::to_string(::getpid()) + "-" + std::to_string(n++)))
                  .string();
        std::filesystem::remove_all(dir);
        engine::DataFolder::Init(dir);
        engine::Preferences::Unload();
        ResetClassStatics();
    }
    void TearDown() override {
        ResetClassStatics();
        engine::Preferences::Unload();
        std::filesystem::remove_all(dir);
    }
    std::vector<game::MatchReport> Run(int matches, uint64_t seed, std::string* lines,
                                       float skill = 0.7f) {
        std::ostringstream out;
        auto reports = content::RunAutoplayHeadless(matches, seed, skill, out);
        *lines = out.str();
        return reports;
    }
    std::string dir;
    static inline int n = 0;
};

TEST_F(AutoplayRun, ThreeMatchesEndAdvanceOnWinsAndPayAsTheRulesSay) {
    std::string lines;
    auto reports = Run(3, 11, &lines);
    ASSERT_EQ(reports.size(), 3u) << lines;

    int level = 1, coins = 0, wins = 0;
    auto tuning = engine::Assets::LoadJson("settings/GlobalSettings");
    ASSERT_TRUE(tuning) << tuning.error();
    const int coinsPerWin = (*tuning)["coinsPerWin"]["value"].get<int>();
    for (const auto& r : reports) {
        SCOPED_TRACE("match " + std::to_string(r.match));
        EXPECT_FALSE(r.timedOut);
        EXPECT_LT(r.seconds, 15.f * 60.f);
        EXPECT_GT(r.shots, 0);
        EXPECT_EQ(r.level, level) << "the level advances only on a win";
        if (r.win) {
            // Kill coins reach the balance during the match and again in the win payout,
            // which holds the win bonus; the fallen castle's archers die after the payout and
            // pay nothing.
            EXPECT_EQ(r.levelCoins, r.levelCoinsBeforeEnd + coinsPerWin);
            EXPECT_EQ(r.coinsEarned, r.levelCoins + r.levelCoinsBeforeEnd);
            EXPECT_EQ(r.enemyHealth, 0.f);
            ++level;
            ++wins;
        } else {
            // A loss pays a third of the castle's figure, whatever was earned.
            EXPECT_EQ(r.levelCoins, r.levelCoinsBeforeEnd);
            EXPECT_EQ(r.coinsEarned, r.levelCoinsBeforeEnd + r.maxLevelCoin / 3);
            EXPECT_EQ(r.playerHealth, 0.f);
        }
        // The bot shops before each match, as a player would.
        EXPECT_GE(r.coinsSpent, 0);
        coins += r.coinsEarned - r.coinsSpent;
        EXPECT_EQ(r.coins, coins);
    }

    // Both files agree with what was played.
    game::framework::SA::Reset();
    game::framework::SA::LoadAll();
    EXPECT_EQ(game::framework::SA::saveData().level, wins);
    auto data = game::SaveSystem::Load();
    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(data->coins, coins);
}

// Reads both save files each time a line is printed: the line's level and coins must be what
// the next match starts from.
class NextStartCheck : public std::stringbuf {
  public:
    std::vector<std::string> problems;
    int checked = 0;

  protected:
    int sync() override {
        std::string text = str();
        size_t nl;
        while ((nl = text.find('\n')) != std::string::npos) {
            Check(text.substr(0, nl));
            text.erase(0, nl + 1);
        }
        str(text);
        return 0;
    }

  private:
    void Check(const std::string& line) {
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded() || !j.contains("match")) return;
        ++checked;
        namespace fw = game::framework;
        auto record = fw::ReadRecordFile(fw::SA::savePath());
        auto data = game::SaveSystem::Load();
        if (!record || !record.value() || !data) {
            problems.push_back("no saves after " + line);
            return;
        }
        auto saved = fw::SaveData::FromRecord(*record.value());
        const int level = j["level"].get<int>() + (j["result"] == "win" ? 1 : 0);
        if (!saved || saved.value().level + 1 != level || data->coins != j["coins"].get<int>())
            problems.push_back(line + "\n  the next start: level " +
                               std::to_string(saved ? saved.value().level + 1 : -1) + ", coins " +
                               std::to_string(data->coins));
    }
};

TEST_F(AutoplayRun, EveryLineReportsTheLevelAndCoinsTheNextMatchStartsFrom) {
    struct Case {
        const char* name;
        int matches;
        uint64_t seed;
        float timeLimit;  // 0: the bot's own
    };
    const Case cases[] = {
        {"wins and losses", 3, 11, 0.f},
        {"time-outs", 2, 3, 40.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        NextStartCheck check;
        std::ostream out(&check);
        content::HeadlessMatches run;
        run.matches = c.matches;
        run.seed = c.seed;
        run.matchTimeLimit = c.timeLimit;
        auto reports = content::RunMatchesHeadless(run, out);
        ASSERT_EQ(reports.size(), static_cast<size_t>(c.matches));
        EXPECT_EQ(check.checked, c.matches);
        for (const auto& p : check.problems)
            ADD_FAILURE() << p;
        if (c.timeLimit > 0.f) {
            for (const auto& r : reports)
                EXPECT_TRUE(r.timedOut);
        }
    }
}

// A save that fails ends a headless run at once: no line reports a match whose progress could
// not be saved, and the folder keeps the state before it.
TEST_F(AutoplayRun, AFailedSaveStopsTheRunBeforeItsLine) {
    for (bool background : {false, true}) {
        SCOPED_TRACE(background ? "the background writer" : "written at once");
        TearDown();
        SetUp();
        if (background) engine::UseSaveWriter(engine::MakeBackgroundSaveWriter());
        std::vector<std::string> told;
        engine::DataFolder::onSavingFailed = [&](const std::string& why) { told.push_back(why); };
        // Every save fails at its journal, the first (the first match's start) included.
        engine::FileTransaction::failAtStep = 1;
        {
            NextStartCheck check;
            std::ostream out(&check);
            content::HeadlessMatches run;
            run.matches = 3;
            run.seed = 11;
            auto reports = content::RunMatchesHeadless(run, out);
            engine::FileTransaction::failAtStep = -1;
            EXPECT_TRUE(reports.empty());
            EXPECT_EQ(check.checked, 0);
        }
        EXPECT_TRUE(engine::DataFolder::savingFailed());
        ASSERT_EQ(told.size(), 1u);
        EXPECT_FALSE(engine::FileExists(dir + "/save.data"));
    }
}

TEST_F(AutoplayRun, TheSameSeedPlaysTheSameMatches) {
    std::string first, second;
    Run(2, 5, &first);
    TearDown();
    SetUp();
    Run(2, 5, &second);
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, second);
}

// Trying a lost level again, the bot shops as a player who knows that the opponent's volleys hit
// as hard as the player's own arrows and that a bigger castle brings a bigger opponent: it buys
// health, and arrows only while they are behind the castle; never the castle. Arrows are the
// cheapest track in the first case, so a bot that shopped by price alone would push them
// further ahead after every loss; in the second only the castle is within reach.
struct RetryShopCase {
    const char* name;
    int32_t castlePrice, healthPrice;
    bool buysHealth;
    friend void PrintTo(const RetryShopCase& c, std::ostream* os) { *os << c.name; }
};

class AutoplayRetries : public AutoplayRun, public ::testing::WithParamInterface<RetryShopCase> {};

TEST_P(AutoplayRetries, AfterALossTheBotBuysNeitherTheCastleNorArrowsAheadOfIt) {
    const RetryShopCase& c = GetParam();
    namespace fw = game::framework;
    fw::SA::LoadData();
    fw::SA::saveData().level = 11;  // level 12 next, every opponent ability open
    fw::SA::Save();
    fw::SA::Reset();
    ASSERT_TRUE(game::SaveSystem::Save(game::Data(4, 2, 4, 0, c.castlePrice, c.healthPrice, 10)));
    std::string lines;
    auto reports = Run(5, 3, &lines, 0.1f);
    ASSERT_EQ(reports.size(), 5u) << lines;
    int retries = 0, shoppedRetries = 0;
    for (size_t i = 1; i < reports.size(); ++i) {
        const game::MatchReport& before = reports[i - 1];
        const game::MatchReport& r = reports[i];
        if (before.win || r.level != before.level) continue;
        SCOPED_TRACE("match " + std::to_string(r.match));
        ++retries;
        shoppedRetries += r.coinsSpent > 0;
        EXPECT_LE(r.arrowsLevel, std::max(before.arrowsLevel, r.castleLevel));
        EXPECT_EQ(r.castleLevel, before.castleLevel) << "a bigger castle, a bigger opponent";
    }
    EXPECT_GT(retries, 0) << lines;
    if (c.buysHealth) {
        EXPECT_GT(shoppedRetries, 0) << "no lost level was tried again after shopping\n" << lines;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, AutoplayRetries,
                         ::testing::Values(RetryShopCase{"healthWithinReach", 200, 30, true},
                                           RetryShopCase{"onlyTheCastleWithinReach", 20, 100000,
                                                         false}));

// Each shopper's first purchase with coins for one upgrade: the cheapest shopper takes the
// cheapest track (health here), the hint shopper what the shop's hint hand points at (the
// arrows), the castle shopper the castle.
struct ShopperCase {
    const char* name;
    game::AutoPlayer::Shopper shopper;
    int castle, health, arrows;  // the upgrade levels of the first match
    friend void PrintTo(const ShopperCase& c, std::ostream* os) { *os << c.name; }
};

class Shoppers : public AutoplayRun, public ::testing::WithParamInterface<ShopperCase> {};

TEST_P(Shoppers, EachShopperBuysItsOwnFirstChoice) {
    const ShopperCase& c = GetParam();
    namespace fw = game::framework;
    fw::SA::LoadData();
    fw::SA::saveData().level = 1;  // level 2: the shop is open and its hint is due
    fw::SA::saveData().firstTutorialShowed = true;
    fw::SA::Save();
    fw::SA::Reset();
    ASSERT_TRUE(game::SaveSystem::Save(game::Data(1, 1, 1, 100, 65, 60, 65)));
    content::HeadlessMatches run;
    run.seed = 4;
    run.skill = 0.5f;
    run.shopper = static_cast<int>(c.shopper);
    std::ostringstream out;
    auto reports = content::RunMatchesHeadless(run, out);
    ASSERT_EQ(reports.size(), 1u) << out.str();
    const game::MatchReport& r = reports[0];
    EXPECT_EQ(r.level, 2);
    EXPECT_EQ(r.castleLevel, c.castle) << out.str();
    EXPECT_EQ(r.healthLevel, c.health) << out.str();
    EXPECT_EQ(r.arrowsLevel, c.arrows) << out.str();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Shoppers,
    ::testing::Values(ShopperCase{"cheapest", game::AutoPlayer::Shopper::Cheapest, 1, 2, 1},
                      ShopperCase{"hint", game::AutoPlayer::Shopper::Hint, 1, 1, 2},
                      ShopperCase{"castle", game::AutoPlayer::Shopper::Castle, 2, 1, 1}));

}  // namespace

namespace {

// The bot's finger stays on the glass and moves as a thumb can: its recorded input over whole
// matches (the tutorial, then level 2 and on) at three screen shapes has every event inside the
// window, no stroke longer than the screen is tall, and no faster than one and a half screen
// heights a second.
class BotFinger : public AutoplayRun, public ::testing::WithParamInterface<gestures::Screen> {};

TEST_P(BotFinger, EveryRecordedEventIsOnTheGlassAtAThumbsPace) {
    const gestures::Screen s = GetParam();
    engine::Screen::width = s.width;
    engine::Screen::height = s.height;
    const std::string file = dir + "-input";
    auto recorder = engine::InputRecorder::Open(file);
    ASSERT_TRUE(recorder) << recorder.error();
    content::HeadlessMatches run;
    run.matches = 3;
    run.seed = 4;
    run.skill = 0.9f;  // the quickest thumb
    run.recorder = &recorder.value();
    std::ostringstream out;
    auto reports = content::RunMatchesHeadless(run, out);
    ASSERT_TRUE(recorder.value().Close()) << recorder->error();
    engine::Screen::Reset();
    ASSERT_EQ(reports.size(), 3u) << out.str();
    auto script = engine::ScriptedInput::Load(file);
    std::filesystem::remove(file);
    ASSERT_TRUE(script) << script.error();

    using Kind = engine::InputEvent::Kind;
    const float h = static_cast<float>(s.height);
    int pointer = 0, outside = 0, longStrokes = 0, tooFast = 0;
    float stroke = 0.f, longest = 0.f, fastest = 0.f;
    engine::Vector2 last{0.f};
    double lastTime = 0.0;
    for (const auto& [time, e] : script->events()) {
        if (e.kind != Kind::PointerDown && e.kind != Kind::PointerMove && e.kind != Kind::PointerUp)
            continue;
        ++pointer;
        const engine::Vector2 p = e.position;
        outside += p.x < 0.f || p.y < 0.f || p.x >= s.width || p.y >= s.height;
        if (e.kind == Kind::PointerDown) {
            stroke = 0.f;
        } else {
            const float step = glm::length(p - last);
            stroke += step;
            // A frame's move over that frame's time; events of one frame share it.
            const double dt = std::max(time - lastTime, 1.0 / 60.0);
            const float pace = static_cast<float>(step / dt) / h;
            fastest = std::max(fastest, pace);
            tooFast += pace > 1.5f * 1.01f;
        }
        longest = std::max(longest, stroke / h);
        longStrokes += stroke > h + 1.f;
        last = p;
        lastTime = time;
    }
    EXPECT_GT(pointer, 100) << "the bot played through the input layer";
    EXPECT_EQ(outside, 0) << "events off the window";
    EXPECT_EQ(longStrokes, 0) << "longest stroke " << longest << " screen heights";
    EXPECT_EQ(tooFast, 0) << "fastest move " << fastest << " screen heights a second";
}

INSTANTIATE_TEST_SUITE_P(Shapes, BotFinger,
                         ::testing::Values(gestures::Screen{540, 960}, gestures::Screen{390, 844},
                                           gestures::Screen{1280, 720}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
