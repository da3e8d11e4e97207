/*
 * Feeds malformed, out-of-range and edge-value files to the game's loaders and checks that bad
 * ones are reported while the game carries on with defaults. The fixture points engine::Assets at
 * a folder of its own, Put writes a file where a loader will look for it, and a LogCapture opened
 * before the load collects what is said. Some loaders return their error and others only log it,
 * so the table of kinds gives them all one shape. The last tests cover preference numbers and coin
 * sums that do not fit their type.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>

#include "content/CastleLayout.h"
#include "content/Systems.h"
#include "engine/base/Log.h"
#include "engine/platform/Assets.h"
#include "engine/platform/Json.h"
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
        // The root is shared by the whole process, so TearDown has to put the old one back. The
        // physics test also returns to it for a while to read the shipped file.
        oldRoot_ = engine::Assets::root();
        root_ = dataDir + "/assets";
        engine::Assets::SetRoot(root_);
    }
    void TearDown() override {
        engine::Assets::SetRoot(oldRoot_);
        TestWorld::TearDown();
    }
    void Put(const std::string& assetPath, const std::string& text) {
        // Takes the same asset path the loaders take, so tests need not know where or under what
        // file name it is stored.
        fs::path p = engine::Assets::FilePath(assetPath);
        fs::create_directories(p.parent_path());
        // The temporary stream closes at the end of this statement, so the text is written out
        // before a loader opens the file.
        std::ofstream(p) << text;
    }
    std::string root_, oldRoot_;
};

// One kind of data file. `path` must be the asset that `load` reads, since the test writes its
// broken text there.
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
         // Gives no result to pass on, so its complaints can be found only in the log; the empty
         // string returned below stands for that.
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
    {"physics settings", content::kPhysicsSettingsAsset,
     [] {
         (void)content::GamePhysicsSettings();
         // Takes no path: the row's `path` has to be the asset this call reads by itself.
         return std::string();
     }},
    {"level", "Levels/Level 1",
     [] {
         auto r = game::LoadLevelTemplate("Levels/Level 1");
         return r ? std::string() : r.error();
     }},
};

// A number beyond a double, bytes that are no JSON, invalid UTF-8, a value nested 100,000 deep
// and a file past the size limit: each kind of file says which file is bad and what is wrong
// with it, and the game goes on.
TEST_F(DataFileErrors, MalformedFilesOfEveryKindAreNamedAndNeverThrow) {
    // The brackets balance, so depth is the only thing wrong with it.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // One level short of the limit, because the object it is placed in below takes the remaining
    // one: 63 arrays inside one object make 64 levels.
    const std::string justDeepEnough =
        std::string(engine::kMaxJsonDepth - 1, '[') + std::string(engine::kMaxJsonDepth - 1, ']');
    std::string huge = "{\"name\": \"x\"}";
    // Valid JSON padded with spaces to one byte past the limit, 1048577 in all, so that only its
    // size can be refused.
    huge += std::string(engine::Assets::kMaxAssetBytes + 1 - huge.size(), ' ');
    struct Body {
        const char* what;
        std::string text;
        // A piece of the message expected for this body, whichever kind of file it is put in.
        const char* said;
    };
    const Body bodies[] = {
        {"a number beyond a double", "{\"coinsPerWin\": 1e999, \"styles\": 1e999}", "malformed"},
        {"a cut-off document", "{\"name\": ", "malformed"},
        {"invalid UTF-8", "{\"name\": \"\xff\xfe\"}", "malformed"},
        {"a field nested 100,000 deep", "{\"coinsPerKill\": " + deep + ", \"styles\": 1}",
         "nested more than 64 levels deep at byte"},
        {"a file past the size limit", huge, "bytes; an asset file is at most 1048576"},
    };
    // Every kind meets every body, 8 by 5, and each Put overwrites the text before it.
    for (const AssetKind& kind : kKinds)
        for (const Body& b : bodies) {
            SCOPED_TRACE(std::string(kind.name) + ", " + b.what);
            Put(kind.path, b.text);
            // A new capture for each pair, so that a message from an earlier one cannot satisfy
            // the checks.
            engine::LogCapture log;
            std::string error;
            ASSERT_NO_THROW(error = kind.load());
            std::string file = engine::Assets::FilePath(kind.path);
            // The file may be named in the returned error or in the log, depending on the kind;
            // either will do.
            bool named = error.find(file) != std::string::npos || log.Contains(file);
            EXPECT_TRUE(named) << "error: " << error;
            bool said = error.find(b.said) != std::string::npos || log.Contains(b.said);
            EXPECT_TRUE(said) << "error: " << error;
        }
    // Nesting up to the limit is read as any document is, brackets in a text do not count, and
    // the refusal names the byte where the document goes too deep.
    EXPECT_TRUE(engine::ParseJson("{\"a\": " + justDeepEnough + "}", "test"));
    // The text ends in an escaped quote, which must not be taken for its end while the 200,000
    // brackets are being skipped.
    EXPECT_TRUE(engine::ParseJson("{\"a\": \"" + deep + "\\\"\"}", "test"));
    // Bytes 0 to 63 open 64 levels, which is allowed; the 65th bracket, at byte 64, is the first
    // one too many.
    auto tooDeep = engine::ParseJson(std::string(65, '[') + std::string(65, ']'), "test");
    ASSERT_FALSE(tooDeep);
    EXPECT_NE(tooDeep.error().find("at byte 64"), std::string::npos) << tooDeep.error();
}

// The shipped simulation tuning reads whole; a bad field costs that field alone, and a file that
// is not an object costs all of them, each named.
TEST_F(DataFileErrors, PhysicsSettingsKeepTheEngineDefaultForEachBadField) {
    engine::Assets::SetRoot(oldRoot_);
    // Starts at a value no count can have, so the 0 checked below must come from the reader.
    int problems = -1;
    auto shipped = engine::Assets::LoadJson(content::kPhysicsSettingsAsset);
    ASSERT_TRUE(shipped) << shipped.error();
    const engine::PhysicsSettings game =
        content::ReadPhysicsSettings(shipped.value(), "Physics.json", &problems);
    EXPECT_EQ(problems, 0);
    EXPECT_TRUE(game.light(16)) << "a destroyed castle's layer";
    EXPECT_GT(game.lightResidualThreshold, game.residualThreshold);
    engine::Assets::SetRoot(root_);

    // The shipped file with one field broken, added or the whole of it replaced.
    const engine::PhysicsSettings every;
    // A null `field` means that `value` replaces the whole document; otherwise it is set on top of
    // the shipped one.
    struct Case {
        const char* field;
        nlohmann::json value;
        const char* said;
    };
    // "lightResidual" is no field the reader knows: it counts as a problem but costs none of the
    // real ones. The last row spells out json::array because a braced single value may turn into
    // the bare number.
    const Case cases[] = {
        {"solverIterations", 0, "solverIterations"},
        {"lightLayers", {16, 32}, "lightLayers"},
        {"lightResidualThreshold", "low", "lightResidualThreshold"},
        {"lightResidual", 0.01, "lightResidual"},
        {nullptr, nlohmann::json::array({16}), "JSON object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        // A fresh copy each time, so that the faults of earlier cases do not add up.
        nlohmann::json doc = shipped.value();
        if (c.field)
            doc[c.field] = c.value;
        else
            doc = c.value;
        engine::LogCapture log;
        const engine::PhysicsSettings s =
            content::ReadPhysicsSettings(doc, "Physics.json", &problems);
        // One problem even when the whole document is refused, not one per field. The same
        // variable goes into each call, so a reader that added to it would show 2 on the second
        // case.
        EXPECT_EQ(problems, 1);
        EXPECT_TRUE(log.Contains("Physics.json")) << "names the file";
        EXPECT_TRUE(log.Contains(c.said));
        const std::string field = c.field ? c.field : "";
        // A field must hold the engine's default if it was the broken one or the document was
        // replaced, and the shipped value otherwise. In the "lightLayers" case, solverIterations
        // is expected from `game` and lightLayers from `every`.
        EXPECT_EQ(s.solverIterations, field == "solverIterations" || !c.field
                                          ? every.solverIterations
                                          : game.solverIterations);
        EXPECT_EQ(s.lightLayers,
                  field == "lightLayers" || !c.field ? every.lightLayers : game.lightLayers);
        EXPECT_EQ(s.lightResidualThreshold, field == "lightResidualThreshold" || !c.field
                                                ? every.lightResidualThreshold
                                                : game.lightResidualThreshold);
        // No case breaks this field, so only the replaced document may cost it.
        EXPECT_EQ(s.lightDeactivationTime,
                  c.field ? game.lightDeactivationTime : every.lightDeactivationTime)
            << "the good fields beside it are read";
    }
}

// Reduces a list to plain numbers, so that comparing two of them checks both their length and each
// castle's health.
std::vector<float> Healths(const std::vector<game::HealthSettings>& list) {
    std::vector<float> out;
    for (const auto& h : list)
        out.push_back(h.castleHealth);
    return out;
}

// Out-of-range values are refused with the file, the field, the value and the range, and the
// declared default stands.
TEST_F(DataFileErrors, TuningValuesOutOfRangeKeepTheDeclaredDefault) {
    const game::GlobalSettings& declared = game::GlobalSettings::Defaults();
    // `value` is JSON text pasted into the document as it stands, which lets a row hold a list, a
    // fraction or a number too large for its field.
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
             // 3.5 lies between 1 and 20 but is no whole number, and it is refused rather than
             // rounded.
             return gs.playerArcherArrowCount == declared.playerArcherArrowCount;
         },
         "1 to 20"},
        // A castle's health: none, less than none, or more than a match could ever take.
        {"enemyHealthSettings", "[100, -1]",
         [&](const auto& gs) {
             // One bad entry costs the whole list: the good 100 before the -1 is not kept either.
             return Healths(gs.enemyHealthSettings) == Healths(declared.enemyHealthSettings);
         },
         "1 to 1e+06"},
        {"playerHealthSettings", "[0]",
         [&](const auto& gs) {
             return Healths(gs.playerHealthSettings) == Healths(declared.playerHealthSettings);
         },
         "1 to 1e+06"},
        {"enemyHealthSettings", "[3e38]",
         [&](const auto& gs) {
             // 3e38 still fits in a float, whose largest value is about 3.4e38, so only the range
             // check can stop it.
             return Healths(gs.enemyHealthSettings) == Healths(declared.enemyHealthSettings);
         },
         "1 to 1e+06"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // A document of this one field, such as {"coinsPerWin": 1e9}.
        Put("settings/GlobalSettings", std::string("{\"") + c.field + "\": " + c.value + "}");
        engine::LogCapture log;
        game::GlobalSettings gs("");
        gs.LoadAsset("settings/GlobalSettings");
        EXPECT_TRUE(c.keptDefault(gs));
        std::string file = engine::Assets::FilePath("settings/GlobalSettings");
        // File, field and range must stand in one and the same message. The field is looked for
        // with its quotes, so a longer name containing it does not match.
        bool told = false;
        for (const auto& line : log.lines)
            told |= line.message.find(file) != std::string::npos &&
                    line.message.find(std::string("\"") + c.field + "\"") != std::string::npos &&
                    line.message.find(c.range) != std::string::npos;
        EXPECT_TRUE(told) << "no message naming the file, the field and the range " << c.range;
    }
    // The same holds in an AI preset.
    Put("settings/AI Normal",
        "{\"useShieldProbability\": 11, \"arrowShootDelay\": -1, \"arrowsPerArcher\": 0}");
    engine::LogCapture log;
    // Three bad fields in one file: each falls back on its own, and the log is checked below for
    // two of the messages.
    game::AISettings preset = game::AISettings::Load("settings/AI Normal");
    EXPECT_EQ(preset.useShieldProbability, game::AISettings{}.useShieldProbability);
    EXPECT_EQ(preset.arrowShootDelay, game::AISettings{}.arrowShootDelay);
    EXPECT_EQ(preset.arrowsPerArcher, game::AISettings{}.arrowsPerArcher);
    EXPECT_TRUE(log.Contains("\"arrowsPerArcher\" is 0, outside the range 1 to 5"));
    EXPECT_TRUE(log.Contains("\"useShieldProbability\" is 11, outside the range 0 to 10"));
}

// A value at exactly the edge of its range is taken, not refused.
TEST_F(DataFileErrors, TuningValuesAtTheEdgesOfTheirRangeAreTaken) {
    // Both ends are covered: 0 is the lowest price, and the enemy list holds the lowest and the
    // highest health side by side.
    Put("settings/GlobalSettings",
        R"({"coinsPerWin": 1000000, "castleUpgradePrice": 0, "castleMaxUpgradeValue": 100,
            "playerArcherArrowCount": 20, "endGameDuration": 60,
            "enemyHealthSettings": [1, 1000000], "playerHealthSettings": [1000000]})");
    engine::LogCapture log;
    game::GlobalSettings gs("");
    gs.LoadAsset("settings/GlobalSettings");
    EXPECT_EQ(gs.coinsPerWin, 1000000);
    EXPECT_EQ(gs.castleUpgradePrice, 0);
    EXPECT_EQ(gs.castleMaxUpgradeValue, 100);
    EXPECT_EQ(gs.playerArcherArrowCount, 20);
    // Exact comparison is fine here and below, as 60, 1 and 1000000 all have exact float values.
    EXPECT_EQ(gs.endGameDuration, 60.f);
    EXPECT_EQ(gs.enemyHealthSettings.front().castleHealth, 1.f);
    EXPECT_EQ(gs.enemyHealthSettings[1].castleHealth, 1e6f);
    EXPECT_EQ(gs.playerHealthSettings.front().castleHealth, 1e6f);
    // The values alone would not show a field that was taken and complained about as well, so the
    // log is searched too.
    for (const auto& line : log.lines)
        EXPECT_EQ(line.message.find("outside the range"), std::string::npos) << line.message;
}

// A castle layout that cannot be used, or that has fewer blocks than there are castle levels,
// is named and the built-in keep stands in for it.
TEST_F(DataFileErrors, AnUnusableCastleLayoutIsNamedAndTheBuiltInKeepStandsIn) {
    // Starts from the built-in keep, so its one remaining block is valid and only the number of
    // blocks is wrong.
    nlohmann::json oneBlock = content::ToJson(content::GenerateKeep());
    oneBlock["blocks"] = nlohmann::json::array({oneBlock["blocks"][0]});
    struct Case {
        const char* what;
        std::string text;  // empty: no file
        const char* said;
    };
    const Case cases[] = {
        {"one block for eight levels", oneBlock.dump(), "blocks: 1 for castles of up to 8 levels"},
        {"missing", "", "not found"},
        {"a brick's look a number", R"({"blocks": [{"bricks": [{"look": 5}]}]})", "base"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the file of the case before; without this the "missing" case would read the
        // one-block layout again. On the first turn there is nothing to remove, which is no error.
        fs::remove(engine::Assets::FilePath("castles/keep"));
        if (!c.text.empty()) Put("castles/keep", c.text);
        engine::LogCapture log;
        content::CastleLayout layout = content::LoadCastleLayoutFor("castles/keep", 8);
        // Layouts are compared through their JSON form, which covers every field that ToJson
        // writes.
        EXPECT_EQ(content::ToJson(layout), content::ToJson(content::GenerateKeep()));
        EXPECT_TRUE(log.Contains("castles/keep")) << "the file is named";
        EXPECT_TRUE(log.Contains(c.said));
    }
}

TEST_F(DataFileErrors, HugeOrOddPreferenceNumbersFallBack) {
    std::ofstream(engine::Preferences::filePath())
        << "{\"LastLevel\": 1e300, \"volume\": -1e300, \"big\": 18446744073709551615, "
           "\"half\": 2.5, \"ok\": 4}";
    // Comes after the file is written, so that the reads below take their values from it and not
    // from what was held in memory.
    engine::Preferences::Unload();
    engine::LogCapture log;
    EXPECT_EQ(engine::Preferences::GetInt("LastLevel", 1), 1);
    EXPECT_FLOAT_EQ(engine::Preferences::GetFloat("volume", 0.5f), 0.5f);
    // The number is 2^64 - 1: it fits an unsigned 64-bit integer but not an int, and must not wrap
    // to -1.
    EXPECT_EQ(engine::Preferences::GetInt("big", 2), 2);
    // A fraction is not cut to 2 or rounded; the caller's 3 is returned.
    EXPECT_EQ(engine::Preferences::GetInt("half", 3), 3);
    // The one good entry shows that the file was read at all, since its 4 differs from the
    // fallback 0.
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
    // The result would be 2^31, one more than kMax. Negating the second operand and adding would
    // not do, because -kMin does not fit an int itself.
    EXPECT_EQ(game::SaturatingSub(0, kMin), kMax);
    // The true result lies 5 below kMin, so it stops there instead of wrapping to a large positive
    // sum.
    EXPECT_EQ(game::SaturatingSub(kMin + 5, 10), kMin);
    EXPECT_EQ(game::SaturatingSub(100, 30), 70);
}

}  // namespace
