#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <sstream>
#include <string>

#include "content/Autoplay.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/ScriptedInput.h"
#include "game/core/DebugKeys.h"
#include "game/core/GameManager.h"
#include "game/framework/SA.h"
#include "support/ResetStatics.h"

namespace {

// A headless match at level 3, where the army is open: the bot shoots for the player while the
// desktop keys send an army and a giant for each side (D and S for the player, E and W for the
// opponent), and the opponent's own army clock runs too.
TEST(UnitsMatch, BothSidesSendAnArmyAndAGiantAndUnitsDieOnBothSides) {
    ResetClassStatics();
    game::DebugKeys::enabled = true;  // as --debug-keys
    const std::string dir =
        (std::filesystem::temp_directory_path() / ("keepfall-units-" + std::to_string(::getpid())))
            .string();
    std::filesystem::remove_all(dir);
    engine::DataFolder::Init(dir);
    engine::Preferences::Unload();
    game::framework::SA::LoadAll();
    game::framework::SA::saveData().level = 2;  // two levels won: level 3 is played
    game::framework::SA::Save();
    game::framework::SA::Reset();
    engine::SceneManager::Reset();

    std::string keys;
    for (int t : {4, 8, 12})
        for (const char* k : {"d", "e", "s", "w"})
            keys += std::to_string(t) + ".0 key " + k + "\n" + std::to_string(t) + ".1 keyup " + k +
                    "\n";
    auto script = engine::ScriptedInput::Parse(keys);
    ASSERT_TRUE(script) << script.error();

    content::HeadlessMatches run;
    run.seed = 5;
    run.script = &script.value();
    std::ostringstream out;
    auto reports = content::RunMatchesHeadless(run, out);
    ResetClassStatics();
    std::filesystem::remove_all(dir);

    ASSERT_EQ(reports.size(), 1u) << out.str();
    const game::MatchReport& r = reports[0];
    EXPECT_EQ(r.level, 3);
    for (game::PlayerType side : {game::PlayerType::Player, game::PlayerType::AI}) {
        const game::SideStats& s = r.used.of(side);
        EXPECT_GE(s.army, 1) << out.str();
        EXPECT_GE(s.giant, 1) << out.str();
        EXPECT_GE(s.unitsLost, 1) << out.str();
    }
    EXPECT_NE(out.str().find("\"units_lost\""), std::string::npos);
}

}  // namespace
