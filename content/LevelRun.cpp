/*
 * Sets up a throwaway data folder for a run of matches at one level and removes it afterwards.
 * Make checks the asked upgrades, builds a progression from the player's record or from the
 * request alone, creates the folder, makes it the current data folder and writes the two records
 * there. Restore puts those same records back. The object owns the directory through path_: an
 * empty path_ means there is nothing to clean up, and moving the object relies on that.
 */
#include "content/LevelRun.h"

#include "engine/platform/Files.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/platform/Assets.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "game/core/GlobalSettings.h"
#include "game/framework/RecordFile.h"
#include "game/framework/SA.h"
#include "game/framework/SaveSystem.h"

namespace content {

namespace {

using R = engine::Result<LevelRunFolder>;

// A tuning value as the game reads it: the asset's, else the declared one.
int TuningInt(const char* name, int fallback) {
    auto doc = engine::Assets::LoadJson(game::GlobalSettings::kAssetPath);
    if (!doc || !doc->contains(name)) return fallback;
    const auto& v = (*doc)[name];
    // An entry counts only as an object with an integer under "value"; a bare number under the
    // name ends in the fallback.
    if (v.is_object() && v.contains("value"))
        if (std::optional<int> n = engine::JsonToInt(v["value"])) return *n;
    return fallback;
}

// The player's progression, or a first run's; an error when the file is there but unusable.
engine::Result<game::Data> PlayerProgression(const std::string& folder) {
    const game::GlobalSettings& d = game::GlobalSettings::Defaults();
    game::Data fresh(1, 1, 1, 0, TuningInt("castleUpgradePrice", d.castleUpgradePrice),
                     TuningInt("healthUpgradePrice", d.healthUpgradePrice),
                     TuningInt("arrowUpgradePrice", d.arrowUpgradePrice));
    const std::string file = folder + "/dataSave.dat";
    // A failed read is an error, while a successful read that holds no record means a first run.
    auto read = game::framework::ReadRecordFile(file);
    if (!read)
        return engine::Result<game::Data>::Fail("cannot read \"" + file + "\": " + read.error());
    if (!read.value()) return fresh;
    auto data = game::Data::FromRecord(*read.value());
    if (!data)
        return engine::Result<game::Data>::Fail("cannot read \"" + file + "\": " + data.error());
    return data.value();
}

}  // namespace

R LevelRunFolder::Make(const LevelRunRequest& q) {
    const game::GlobalSettings& d = game::GlobalSettings::Defaults();
    struct Track {
        const char* name;
        int asked;
        int most;
        // Member pointers let the loops below treat the three upgrades with the same code.
        int32_t game::Data::*level;
        int32_t game::Data::*price;
        int firstPrice, step;
    };
    const Track tracks[] = {
        {"castle", q.castle, TuningInt("castleMaxUpgradeValue", d.castleMaxUpgradeValue),
         &game::Data::castleLevel, &game::Data::castleUpgradePrice,
         TuningInt("castleUpgradePrice", d.castleUpgradePrice),
         TuningInt("castlePriceIncreaseValue", d.castlePriceIncreaseValue)},
        {"health", q.health, TuningInt("healthMaxUpgradeValue", d.healthMaxUpgradeValue),
         &game::Data::healthLevel, &game::Data::healthUpgradePrice,
         TuningInt("healthUpgradePrice", d.healthUpgradePrice),
         TuningInt("healthPriceIncreaseValue", d.healthPriceIncreaseValue)},
        {"arrows", q.arrows, TuningInt("arrowMaxUpgradeValue", d.arrowMaxUpgradeValue),
         &game::Data::arrowsLevel, &game::Data::arrowsUpgradePrice,
         TuningInt("arrowUpgradePrice", d.arrowUpgradePrice),
         TuningInt("arrowPriceIncreaseValue", d.arrowPriceIncreaseValue)}};
    // Checked before the player's record is read or a folder made, so a refused request leaves
    // nothing behind.
    for (const Track& t : tracks)
        if (t.asked > t.most)
            return R::Fail(std::string("--upgrades: ") + t.name + " " + std::to_string(t.asked) +
                           " is above the highest " + t.name + " level, " + std::to_string(t.most));

    // With all three levels given the player's record is not read, so a broken one cannot stop the
    // run; the loop below then fills in each level and price.
    const bool allGiven = q.castle && q.health && q.arrows;
    game::Data progression;
    if (!allGiven) {
        auto player = PlayerProgression(q.playerFolder);
        if (!player)
            return R::Fail(player.error() + " (give all three of --upgrades to play without it)");
        progression = player.value();
    }
    for (const Track& t : tracks) {
        if (!t.asked) continue;
        // Level and price change together. With a first price of 100 and a step of 50, level 3
        // gives 100 + 2 * 50 = 200, and level 1 gives the first price itself.
        progression.*t.level = t.asked;
        // The shop's price after the purchases that level stands for.
        progression.*t.price = t.firstPrice + (t.asked - 1) * t.step;
    }
    progression.coins = 0;  // the run does not shop

    std::error_code ec;
    std::string tmpl =
        (std::filesystem::temp_directory_path(ec) / "keepfall-level-XXXXXX").string();
    // Without a temporary directory the joined path would be relative to the working directory.
    if (ec) tmpl = "/tmp/keepfall-level-XXXXXX";
    // mkdtemp replaces the X's in place, so tmpl must be writable and afterwards holds the real
    // path.
    if (!::mkdtemp(tmpl.data()))
        return R::Fail("cannot make a scratch data folder for the level run at \"" + tmpl + "\"");
    LevelRunFolder f;
    // From here f owns the directory, so each failure return below also deletes it through the
    // destructor.
    f.path_ = tmpl;
    // Thrown away at the end of the run: its saves need not survive a crash.
    engine::SetFlushSkipped(f.path_, true);
    if (engine::DataFolder::Init(f.path_) != engine::DataFolder::State::Usable)
        return R::Fail(engine::DataFolder::problem());
    f.progression_ = progression;
    if (!game::SaveSystem::Save(progression))
        return R::Fail("cannot write the level run's progression in \"" + f.path_ + "\"");
    // The tutorial level is played as a newcomer plays it; later levels after its hints.
    f.start_.level = q.level - 1;
    // Level 1 leaves both flags false, level 2 sets the first, and level 3 or higher sets both.
    f.start_.firstTutorialShowed = q.level > 1;
    f.start_.secondTutorialShowed = q.level > 2;
    if (!game::framework::WriteRecordFile(f.path_ + "/save.data", f.start_.ToRecord(),
                                          [](const auto&) { return true; }))
        return R::Fail("cannot write the level run's save in \"" + f.path_ + "\"");
    return f;
}

bool LevelRunFolder::Restore() const {
    // The app record is assigned through SA's reference; the result reports the progression's save
    // alone.
    game::framework::SA::saveData() = start_;
    return game::SaveSystem::Save(progression_);
}

LevelRunFolder::LevelRunFolder(LevelRunFolder&& other) noexcept
    : path_(std::move(other.path_)), start_(other.start_), progression_(other.progression_) {
    // A moved-from string has no guaranteed content, so it is cleared explicitly; otherwise the
    // old object's destructor could delete the folder the new one owns.
    other.path_.clear();
}

LevelRunFolder::~LevelRunFolder() {
    if (path_.empty()) return;
    // Let go before the files are deleted, and only if this folder is still the current one.
    if (engine::DataFolder::path() == path_) engine::DataFolder::Release();
    engine::SetFlushSkipped(path_, false);
    std::error_code ec;
    // The error_code overload reports a failed delete without throwing, as an exception leaving a
    // destructor would end the program.
    std::filesystem::remove_all(path_, ec);
}

}  // namespace content
