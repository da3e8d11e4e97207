/*
 * Checks which level is played, how hard the opponent is, and what a level file may hold. The
 * scene tests set the number of levels won, call SetLevel on the level manager and look at the
 * level placed, the difficulty and the log. They share state through the save data, the settings
 * and the stored preferences "LastLevel" and "PlayedTimes", which tell a replay from a new level.
 * The asset tests need no scene and pass JSON straight to ParseLevel, which returns either a
 * description or an error naming the file and field.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>

#include "engine/base/Log.h"
#include "engine/platform/Assets.h"
#include "engine/platform/Preferences.h"
#include "game/core/Level.h"
#include "game/core/LevelAsset.h"
#include "game/core/LevelManager.h"
#include "game/core/MatchSceneFixture.h"

using game::Difficulty;
using game::framework::SA;

namespace {

class Levels : public MatchScene {
  protected:
    void SetUp() override {
        MatchScene::SetUp();
        Boot();
        MakeGameManager();
        Step(2);
    }
    // One more start of the level after `won` levels won.
    void StartLevel(int won) {
        // The level played is one above the number won, so 4 won starts level 5. Calling this
        // again with the same number counts as a replay.
        SA::saveData().level = won;
        levels->SetLevel();
    }
};

TEST_F(Levels, ReplayCountRisesAndThenLowersTheDifficultyOneStep) {
    // The fixture's preparation already started level 1 once.
    EXPECT_EQ(engine::Preferences::GetInt("PlayedTimes", -1), 1);
    // Hard leaves room for two lowerings, to Normal and then Easy.
    levels->difficulty = static_cast<int>(Difficulty::Hard);
    const int repeat = settings->timesToRepeatLevel;
    StartLevel(4);  // a new level: count 0
    EXPECT_EQ(levels->level, 5);
    EXPECT_EQ(engine::Preferences::GetInt("LastLevel"), 5);
    EXPECT_EQ(engine::Preferences::GetInt("PlayedTimes", -1), 0);
    // Replays up to a count of timesToRepeatLevel + 1 leave the difficulty alone; the start after
    // that lowers it and sets the count to 0. With a setting of 2, counts 1, 2 and 3 stay on Hard
    // and the fourth replay drops to Normal.
    for (int count = 1; count <= repeat + 1; ++count) {
        StartLevel(4);
        EXPECT_EQ(engine::Preferences::GetInt("PlayedTimes", -1), count);
        EXPECT_EQ(levels->difficulty, static_cast<int>(Difficulty::Hard));
    }
    StartLevel(4);  // the count has passed timesToRepeatLevel
    EXPECT_EQ(engine::Preferences::GetInt("PlayedTimes", -1), 0);
    EXPECT_EQ(levels->difficulty, static_cast<int>(Difficulty::Normal));
    // A full cycle from count 0 takes repeat + 1 counted replays and one more start that lowers
    // the difficulty.
    for (int i = 0; i < repeat + 2; ++i)
        StartLevel(4);
    EXPECT_EQ(levels->difficulty, static_cast<int>(Difficulty::Easy));
    for (int i = 0; i < repeat + 2; ++i)
        StartLevel(4);
    EXPECT_EQ(levels->difficulty, static_cast<int>(Difficulty::Easy));  // Easy stays

    StartLevel(5);  // moving on resets the count
    EXPECT_EQ(engine::Preferences::GetInt("PlayedTimes", -1), 0);
    // The count survives a restart of the app.
    engine::Preferences::Unload();
    // Asked for after Unload, so the 6 has to come from what was stored.
    EXPECT_EQ(engine::Preferences::GetInt("LastLevel"), 6);
}

TEST_F(Levels, TestLevelKeepsItsNumberAndNoCount) {
    levels->testLevel = true;
    // A normal start would replace this number with the one from the save. With testLevel set it
    // stays, and neither preference is written: LastLevel is still the 1 left by the preparation.
    levels->level = 7;
    engine::Preferences::SetInt("PlayedTimes", 1);
    levels->SetLevel();
    EXPECT_EQ(engine::Preferences::GetInt("LastLevel"), 1);
    EXPECT_EQ(engine::Preferences::GetInt("PlayedTimes"), 1);
}

TEST_F(Levels, DifficultyFollowsTheOpponentCastleAndSetsArrowsAndReload) {
    // The castle levels fall into bands: 1 to 3 Beginner, 4 and 5 Easy, 6 and 7 Normal, 8 Hard.
    // The rows cover both ends of each band, where a shifted limit would show.
    struct Case {
        int castle;
        Difficulty difficulty;
        game::AISettings* preset;
    } cases[] = {{1, Difficulty::Beginner, &settings->beginner},
                 {3, Difficulty::Beginner, &settings->beginner},
                 {4, Difficulty::Easy, &settings->easy},
                 {5, Difficulty::Easy, &settings->easy},
                 {6, Difficulty::Normal, &settings->normal},
                 {7, Difficulty::Normal, &settings->normal},
                 {8, Difficulty::Hard, &settings->hard}};
    // Each preset's own arrow count and reload, all different, so that the wrong preset's
    // would show.
    game::AISettings* presets[] = {&settings->beginner, &settings->easy, &settings->normal,
                                   &settings->hard};
    // Arrow counts become 1 to 4 and reloads 5 to 8, so castle level 6, which is Normal, has to
    // give 3 arrows and a reload of 7.
    for (int i = 0; i < 4; ++i) {
        presets[i]->arrowsPerArcher = 1 + i;
        presets[i]->arrowShootDelay = 5.f + static_cast<float>(i);
    }
    for (const Case& c : cases) {
        gm->enemyCastleLevel = c.castle;
        // GetDifficulty is more than a query: it also copies the chosen preset's arrow count and
        // reload into the level manager and the settings. The checks below rely on this call
        // having run first.
        EXPECT_EQ(levels->GetDifficulty(), c.difficulty) << c.castle;
        EXPECT_EQ(levels->arrowCount, c.preset->arrowsPerArcher);
        EXPECT_EQ(settings->AIArcherArrowCount, c.preset->arrowsPerArcher);
        EXPECT_FLOAT_EQ(settings->AIChangeTurnDuration, c.preset->arrowShootDelay);
        EXPECT_FLOAT_EQ(settings->standartAIChangeTurnDuration, c.preset->arrowShootDelay);
        // Compares addresses, so the result has to be the preset inside the settings and not a
        // copy with equal values.
        EXPECT_EQ(&gm->GetAIDifficulty(), c.preset);
    }
}

TEST_F(Levels, CastleLevelNineOrMoreKeepsTheDifficultyInForce) {
    levels->difficulty = static_cast<int>(Difficulty::Normal);
    // Level 9 lies past the last band, so the difficulty already set decides, and its arrow count
    // is still written to the settings.
    gm->enemyCastleLevel = 9;
    EXPECT_EQ(levels->GetDifficulty(), Difficulty::Normal);
    EXPECT_EQ(settings->AIArcherArrowCount, settings->normal.arrowsPerArcher);
    gm->enemyCastleLevel = 12;
    levels->difficulty = static_cast<int>(Difficulty::Hard);
    EXPECT_EQ(levels->GetDifficulty(), Difficulty::Hard);
    EXPECT_EQ(&gm->GetAIDifficulty(), &settings->hard);
    // A lowering made by SetLevel lasts only above castle level 8.
    gm->enemyCastleLevel = 8;
    // Castle level 8 has a band of its own, so this Normal is overruled and Hard comes back.
    levels->difficulty = static_cast<int>(Difficulty::Normal);
    EXPECT_EQ(levels->GetDifficulty(), Difficulty::Hard);
    // Outside the four presets: beginner's.
    gm->enemyCastleLevel = 10;
    // 7 matches none of the four difficulties, which makes GetAIDifficulty fall back to the
    // beginner preset.
    levels->difficulty = 7;
    EXPECT_EQ(&gm->GetAIDifficulty(), &settings->beginner);
}

TEST_F(Levels, LevelsBeyondTheStoredOnesPlayLevelTwo) {
    // Starts capturing before the level is set, so that a message from the fallback would be
    // caught.
    engine::LogCapture log;
    StartLevel(98);
    EXPECT_EQ(levels->level, 99);  // the number shown stays the real one
    ASSERT_NE(game::Level::Find(), nullptr);
    auto* placed = levels->placedLevel()->GetComponent<game::Level>();
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->assetPath, "Levels/Level 2");
    EXPECT_FALSE(placed->isTutorialLevel);
    EXPECT_EQ(log.Count("Level"), 0);  // running out of levels is no error
}

TEST_F(Levels, DamagedLevelAssetIsReportedAndReplacedByLevelTwo) {
    // A private asset folder inside the test's data directory, so the shipped files are left
    // untouched.
    auto dir = std::filesystem::path(dataDir) / "assets";
    std::filesystem::create_directories(dir / "Levels");
    // Level 2 has to be here as well, because the replacement is looked up under the same root as
    // the damaged file.
    std::filesystem::copy_file(engine::Assets::root() + "/Levels/Level 2.json",
                               dir / "Levels/Level 2.json");
    // The player's position has two numbers where three are needed; the opponent's is well formed,
    // so the report has to name the player's field.
    std::ofstream(dir / "Levels/Level 3.json") << R"({"isTutorialLevel": false,
        "playerSpawnPosition": [0, 1], "enemySpawnPosition": [0, 1, 26]})";
    std::string oldRoot = engine::Assets::root();
    engine::Assets::SetRoot(dir.string());
    engine::LogCapture log;
    StartLevel(2);
    // The root is shared by the whole program. It is put back before the assertions, since a
    // failing ASSERT would leave the test at once and later tests would look in the wrong folder.
    engine::Assets::SetRoot(oldRoot);
    EXPECT_TRUE(log.Contains("Level 3.json: field \"playerSpawnPosition\""));
    ASSERT_NE(levels->placedLevel(), nullptr);
    EXPECT_EQ(levels->placedLevel()->GetComponent<game::Level>()->assetPath, "Levels/Level 2");
}

// A shipped level whose file is missing or unreadable is named (the tutorial's as the tutorial)
// and level 2 is played; past the last shipped level level 2 is the rule, no error. The level's
// number never overflows, however many levels the save counts.
TEST_F(Levels, AShippedLevelThatCannotBeReadIsNamedAndLevelTwoPlays) {
    auto dir = std::filesystem::path(dataDir) / "assets";
    // The path exists but cannot be read as a file, which is a different failure from a missing
    // one and has its own message.
    std::filesystem::create_directories(dir / "Levels/Level 7.json");  // a folder, not a file
    std::filesystem::copy_file(engine::Assets::root() + "/Levels/Level 2.json",
                               dir / "Levels/Level 2.json");
    struct Case {
        const char* what;
        // The level is normally won + 1. At INT32_MAX won that sum would overflow, so the level is
        // held at INT32_MAX.
        int won;
        int level;
        const char* said;  // null: nothing logged
    };
    const int last = game::LevelManager::kShippedLevels;
    const Case cases[] = {
        {"the tutorial missing", 0, 1, "the tutorial, level 1 cannot be played"},
        {"a middle level missing", 4, 5, "Level 5\" not found"},
        {"a level that is a folder", 6, 7, "Level 7.json) is not a regular file"},
        {"the last shipped level missing", last - 1, last, "cannot be played"},
        {"past the last", last, last + 1, nullptr},
        {"the most levels a save counts", INT32_MAX - 1, INT32_MAX, nullptr},
        {"a save at the most levels", INT32_MAX, INT32_MAX, nullptr},
    };
    const std::string oldRoot = engine::Assets::root();
    engine::Assets::SetRoot(dir.string());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new capture for each case, so that a message from an earlier one cannot satisfy or
        // spoil this one.
        engine::LogCapture log;
        StartLevel(c.won);
        EXPECT_EQ(levels->level, c.level);
        ASSERT_NE(levels->placedLevel(), nullptr);
        EXPECT_EQ(levels->placedLevel()->GetComponent<game::Level>()->assetPath, "Levels/Level 2");
        // For a shipped level the log has to give the reason, the file's place and the
        // replacement; beyond the last shipped level it has to stay silent.
        if (c.said) {
            EXPECT_TRUE(log.Contains(c.said));
            EXPECT_TRUE(log.Contains(dir.string())) << "the file is named";
            EXPECT_TRUE(log.Contains("playing Levels/Level 2 instead"));
        } else {
            EXPECT_EQ(log.Count("Level"), 0);
        }
    }
    engine::Assets::SetRoot(oldRoot);
}

// Every shipped level is a usable level object; only Level 1 is the tutorial.
TEST(LevelAssets, ShippedLevelsAreValidAndVary) {
    // The loop ends at the first number without a file. A gap in the numbering therefore gives too
    // small a count, and an extra level too large a one, in the comparison with kShippedLevels at
    // the end.
    int count = 0;
    // Holds each level's two spawn positions as text; equal pairs fall together, so the size tells
    // how many different layouts there are.
    std::set<std::string> spawns;
    for (int n = 1; engine::Assets::Exists("Levels/Level " + std::to_string(n)); ++n) {
        std::string path = "Levels/Level " + std::to_string(n);
        auto doc = engine::Assets::LoadJson(path);
        ASSERT_TRUE(doc) << doc.error();
        auto level = game::ParseLevel(doc.value(), path);
        ASSERT_TRUE(level) << level.error();
        EXPECT_EQ(level->isTutorialLevel, n == 1) << path;
        EXPECT_FALSE(level->stickMen.empty()) << path;
        // Army spawn points stay on the field in front of each castle.
        EXPECT_LE(std::abs(level->playerSpawnPosition.x), 1.f) << path;
        EXPECT_GT(level->playerSpawnPosition.z, 2.f) << path;
        EXPECT_LT(level->enemySpawnPosition.z, 28.f) << path;
        spawns.insert(doc.value()["playerSpawnPosition"].dump() +
                      doc.value()["enemySpawnPosition"].dump());
        ++count;
    }
    EXPECT_EQ(count, game::LevelManager::kShippedLevels);
    EXPECT_GT(spawns.size(), 3u);
}

// A position a unit could never reach or a camera never look from is refused with its field;
// one at the edge of the range is taken.
TEST(LevelAssets, PositionsFarFromTheFieldAreRefused) {
    // Each case changes one value of a valid level, so a refusal can be due to that value alone.
    auto doc = engine::Assets::LoadJson("Levels/Level 2");
    ASSERT_TRUE(doc) << doc.error();
    struct Case {
        // A JSON pointer to the value replaced. It can reach a single list element, such as
        // stickMen/0, while the error names the list as a whole.
        const char* pointer;
        nlohmann::json value;
        const char* field;  // null: taken
    };
    // The limit is 200 either way from zero and belongs to the range: 200 and -200 are taken,
    // -200.5 is refused.
    const Case cases[] = {
        {"/playerSpawnPosition", {0, 0, 1e30}, "playerSpawnPosition"},
        {"/enemySpawnPosition", {-200.5, 0, 26}, "enemySpawnPosition"},
        {"/endMechanic/stickMen/0", {0, 1e30, 0}, "endMechanic.stickMen"},
        {"/endMechanic/renderCamera/position", {0, 0, -1e9}, "endMechanic.renderCamera"},
        {"/playerSpawnPosition", {0, 200, 4}, nullptr},
        {"/enemySpawnPosition", {-200, 0, 26}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pointer) + " " + c.value.dump());
        // A fresh copy for each case, so that changes do not add up.
        nlohmann::json level = doc.value();
        level[nlohmann::json::json_pointer(c.pointer)] = c.value;
        auto parsed = game::ParseLevel(level, "Level 2.json");
        if (!c.field) {
            EXPECT_TRUE(parsed) << parsed.error();
            continue;
        }
        ASSERT_FALSE(parsed);
        // The closing quote is left out of the text searched for, so an error naming a part below
        // the field, such as a camera's position, matches too.
        EXPECT_NE(parsed.error().find(std::string("Level 2.json: field \"") + c.field),
                  std::string::npos)
            << parsed.error();
    }
}

// The scenery seed: absent is the declared default, a whole number is kept, anything else is
// refused with the file and the field named.
TEST(LevelAssets, ScenerySeedDefaultsAndRefusesMalformedValues) {
    auto doc = engine::Assets::LoadJson("Levels/Level 2");
    ASSERT_TRUE(doc) << doc.error();
    nlohmann::json level = doc.value();
    level.erase("scenerySeed");
    auto plain = game::ParseLevel(level, "Level 2.json");
    ASSERT_TRUE(plain) << plain.error();
    EXPECT_EQ(plain->scenerySeed, game::LevelDescription::kDefaultScenerySeed);
    // The largest unsigned 32-bit number. One more, 4294967296, is among the refused values below
    // and must not wrap round to 0.
    level["scenerySeed"] = 4294967295u;
    auto largest = game::ParseLevel(level, "Level 2.json");
    ASSERT_TRUE(largest) << largest.error();
    EXPECT_EQ(largest->scenerySeed, 4294967295u);
    // A negative number, a fraction, a number written as text, one past the 32-bit range and a
    // list.
    for (const nlohmann::json& bad : {nlohmann::json(-1), nlohmann::json(2.5), nlohmann::json("7"),
                                      nlohmann::json(4294967296ull), nlohmann::json::array()}) {
        level["scenerySeed"] = bad;
        auto parsed = game::ParseLevel(level, "Level 2.json");
        ASSERT_FALSE(parsed) << bad.dump();
        EXPECT_NE(parsed.error().find("Level 2.json: field \"scenerySeed\""), std::string::npos)
            << parsed.error();
    }
}

TEST_F(Levels, PlacedLevelGivesSpawnPointsAndItsEndPiece) {
    game::Level* level = game::Level::Find();
    ASSERT_NE(level, nullptr);
    // With the manager at the origin, the spawn points can be compared with plain coordinates.
    levels->transform().SetPosition({0, 0, 0});
    EXPECT_EQ(level->GetPlayerSpawnPosition(), engine::Vector3(0, 1, 4));
    EXPECT_EQ(level->GetEnemySpawnPosition(), engine::Vector3(0, 1, 26));
    game::EndMechanic* end = level->endMechanic;
    ASSERT_NE(end, nullptr);
    std::vector<std::pair<std::string, float>> animator;
    int notes = 0;
    // These two hooks stand where the animation and the particles would be driven, and record the
    // calls instead.
    end->animator = [&](const std::string& p, float v) { animator.emplace_back(p, v); };
    end->musicalNotesPs = [&] { ++notes; };
    EXPECT_FALSE(end->stickMen->activeSelf());
    EXPECT_FALSE(end->renderCamera->activeSelf());
    // With false the camera comes on and the stick men stay hidden; the call with true brings them
    // out as well.
    level->StartEndMechanic(false);
    EXPECT_TRUE(end->renderCamera->activeSelf());
    EXPECT_FALSE(end->stickMen->activeSelf());
    level->StartEndMechanic(true);
    EXPECT_TRUE(end->stickMen->activeSelf());
    // Counted over both StartEndMechanic calls, as is the single animator entry below.
    EXPECT_EQ(notes, 2);
    ASSERT_EQ(animator.size(), 1u);
    EXPECT_EQ(animator[0].first, "WalkSpeed");
    EXPECT_FLOAT_EQ(animator[0].second, settings->endMechanicCharacterWalkSpeed);
    // Celebrating is checked after the scene has run on for a while, not straight after the start.
    Step(3);
    EXPECT_TRUE(end->celebrating());
}

}  // namespace
