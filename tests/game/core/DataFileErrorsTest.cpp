#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>

#include "content/CastleLayout.h"
#include "engine/base/Log.h"
#include "engine/platform/Assets.h"
#include "engine/platform/Preferences.h"
#include "game/core/AISettings.h"
#include "game/core/GlobalSettings.h"
#include "game/core/LevelAsset.h"
#include "game/core/Saturating.h"
#include "game/framework/SDKData.h"
#include "game/framework/SettingsData.h"
#include "game/framework/TextStyleData.h"
#include "support/TestWorld.h"

namespace {

namespace fs = std::filesystem;

// Each kind of data file read from an asset folder of the test's own.
class DataFileErrors : public TestWorld {
  protected:
    void SetUp() override {
        TestWorld::SetUp();
        oldRoot_ = engine::Assets::root();
        root_ = dataDir + "/assets";
        engine::Assets::SetRoot(root_);
    }
    void TearDown() override {
        engine::Assets::SetRoot(oldRoot_);
        TestWorld::TearDown();
    }
    void Put(const std::string& assetPath, const std::string& text) {
        fs::path p = engine::Assets::FilePath(assetPath);
        fs::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }
    std::string root_, oldRoot_;
};

struct AssetKind {
    const char* name;
    const char* path;
    // Loads the asset as the game does; returns the error it reported, if any.
    std::function<std::string()> load;
};

const AssetKind kKinds[] = {
    {"GlobalSettings", "settings/GlobalSettings",
     [] {
         game::GlobalSettings gs("");
         gs.LoadAsset("settings/GlobalSettings");
         return std::string();
     }},
    {"AI preset", "settings/AI Normal",
     [] {
         (void)game::AISettings::Load("settings/AI Normal");
         return std::string();
     }},
    {"TextStyleData", "settings/TextStyleData",
     [] {
         (void)game::framework::TextStyleData::Load("settings/TextStyleData");
         return std::string();
     }},
    {"SettingsData", "settings/SettingsData",
     [] {
         (void)game::framework::SettingsData::Load("settings/SettingsData");
         return std::string();
     }},
    {"SDKData", "settings/SDKData",
     [] {
         (void)game::framework::SDKData::Load("settings/SDKData");
         return std::string();
     }},
    {"castle layout", "castles/keep",
     [] {
         auto r = content::LoadCastleLayout("castles/keep");
         return r ? std::string() : r.error();
     }},
    {"level", "Levels/Level 1",
     [] {
         auto r = game::LoadLevelTemplate("Levels/Level 1");
         return r ? std::string() : r.error();
     }},
};

// A number beyond a double, bytes that are no JSON, and invalid UTF-8: each kind of file says
// which file is bad and the game goes on.
TEST_F(DataFileErrors, MalformedFilesOfEveryKindAreNamedAndNeverThrow) {
    const std::pair<const char*, const char*> bodies[] = {
        {"a number beyond a double", "{\"coinsPerWin\": 1e999, \"styles\": 1e999}"},
        {"a cut-off document", "{\"name\": "},
        {"invalid UTF-8", "{\"name\": \"\xff\xfe\"}"},
    };
    for (const AssetKind& kind : kKinds)
        for (const auto& [what, body] : bodies) {
            SCOPED_TRACE(std::string(kind.name) + ", " + what);
            Put(kind.path, body);
            engine::LogCapture log;
            std::string error;
            ASSERT_NO_THROW(error = kind.load());
            std::string file = engine::Assets::FilePath(kind.path);
            bool named = error.find(file) != std::string::npos || log.Contains(file);
            EXPECT_TRUE(named) << "error: " << error;
            bool malformed =
                error.find("malformed") != std::string::npos || log.Contains("malformed");
            EXPECT_TRUE(malformed) << "error: " << error;
        }
}

// Out-of-range values are refused with the file, the field, the value and the range, and the
// declared default stands.
TEST_F(DataFileErrors, TuningValuesOutOfRangeKeepTheDeclaredDefault) {
    const game::GlobalSettings& declared = game::GlobalSettings::Defaults();
    struct Case {
        const char* field;
        const char* value;
        std::function<bool(const game::GlobalSettings&)> keptDefault;
        const char* range;
    };
    const Case cases[] = {
        {"coinsPerWin", "1e9",
         [&](const auto& gs) { return gs.coinsPerWin == declared.coinsPerWin; }, "0 to 1000000"},
        {"castleUpgradePrice", "-150",
         [&](const auto& gs) { return gs.castleUpgradePrice == declared.castleUpgradePrice; },
         "0 to 1000000"},
        {"endGameDuration", "1e9",
         [&](const auto& gs) { return gs.endGameDuration == declared.endGameDuration; }, "0 to 60"},
        {"arrowHeight", "1e300",
         [&](const auto& gs) { return gs.arrowHeight == declared.arrowHeight; }, "0 to 1000"},
        {"castleMaxUpgradeValue", "0",
         [&](const auto& gs) { return gs.castleMaxUpgradeValue == declared.castleMaxUpgradeValue; },
         "1 to 100"},
        {"playerArcherArrowCount", "3.5",
         [&](const auto& gs) {
             return gs.playerArcherArrowCount == declared.playerArcherArrowCount;
         },
         "1 to 20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        Put("settings/GlobalSettings", std::string("{\"") + c.field + "\": " + c.value + "}");
        engine::LogCapture log;
        game::GlobalSettings gs("");
        gs.LoadAsset("settings/GlobalSettings");
        EXPECT_TRUE(c.keptDefault(gs));
        std::string file = engine::Assets::FilePath("settings/GlobalSettings");
        bool told = false;
        for (const auto& line : log.lines)
            told |= line.message.find(file) != std::string::npos &&
                    line.message.find(std::string("\"") + c.field + "\"") != std::string::npos &&
                    line.message.find(c.range) != std::string::npos;
        EXPECT_TRUE(told) << "no message naming the file, the field and the range " << c.range;
    }
    // The same holds in an AI preset.
    Put("settings/AI Normal", "{\"useShieldProbability\": 11, \"arrowShootDelay\": -1}");
    engine::LogCapture log;
    game::AISettings preset = game::AISettings::Load("settings/AI Normal");
    EXPECT_EQ(preset.useShieldProbability, game::AISettings{}.useShieldProbability);
    EXPECT_EQ(preset.arrowShootDelay, game::AISettings{}.arrowShootDelay);
    EXPECT_TRUE(log.Contains("\"useShieldProbability\" is 11, outside the range 0 to 10"));
}

TEST_F(DataFileErrors, HugeOrOddPreferenceNumbersFallBack) {
    std::ofstream(engine::Preferences::filePath())
        << "{\"LastLevel\": 1e300, \"volume\": -1e300, \"big\": 18446744073709551615, "
           "\"half\": 2.5, \"ok\": 4}";
    engine::Preferences::Unload();
    engine::LogCapture log;
    EXPECT_EQ(engine::Preferences::GetInt("LastLevel", 1), 1);
    EXPECT_FLOAT_EQ(engine::Preferences::GetFloat("volume", 0.5f), 0.5f);
    EXPECT_EQ(engine::Preferences::GetInt("big", 2), 2);
    EXPECT_EQ(engine::Preferences::GetInt("half", 3), 3);
    EXPECT_EQ(engine::Preferences::GetInt("ok", 0), 4);
    EXPECT_TRUE(log.Contains("\"LastLevel\" is 1e+300"));
}

TEST(Saturating, CoinSumsHoldAtTheLimitsOfAnInt) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    EXPECT_EQ(game::SaturatingAdd(kMax - 10, 50), kMax);
    EXPECT_EQ(game::SaturatingAdd(kMax, kMax), kMax);
    EXPECT_EQ(game::SaturatingAdd(kMin, -1), kMin);
    EXPECT_EQ(game::SaturatingAdd(40, 2), 42);
    EXPECT_EQ(game::SaturatingSub(0, kMin), kMax);
    EXPECT_EQ(game::SaturatingSub(kMin + 5, 10), kMin);
    EXPECT_EQ(game::SaturatingSub(100, 30), 70);
}

}  // namespace
