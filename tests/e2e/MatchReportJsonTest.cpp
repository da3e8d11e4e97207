/*
 * Fills a few counts of a match report by hand, parses the JSON made from it and checks that both
 * sides list the same nine abilities, unused ones included.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "content/Autoplay.h"

namespace {

TEST(MatchReportJson, ListsEveryAbilityOfBothSidesAndTheUnitsLost) {
    game::MatchReport r;
    // The AI side appears in the JSON as "opponent".
    r.used.of(game::PlayerType::AI).army = 2;
    r.used.of(game::PlayerType::Player).castle_shield = 1;
    r.used.of(game::PlayerType::Player).unitsLost = 3;
    const nlohmann::json j = nlohmann::json::parse(content::MatchReportJson(r));

    const char* abilities[] = {"army", "explosives", "giant",  "archers",      "heal",
                               "log",  "cannoneers", "shield", "castle_shield"};
    for (const char* side : {"player", "opponent"}) {
        // Must stop the test on failure: indexing a const json with a missing key is undefined.
        ASSERT_TRUE(j["abilities"].contains(side)) << side;
        // The size catches an extra ability, the loop below a missing one.
        EXPECT_EQ(j["abilities"][side].size(), std::size(abilities)) << side;
        for (const char* a : abilities)
            EXPECT_TRUE(j["abilities"][side].contains(a)) << side << " " << a;
    }
    EXPECT_EQ(j["abilities"]["opponent"]["army"], 2);
    EXPECT_EQ(j["abilities"]["player"]["army"], 0);
    EXPECT_EQ(j["abilities"]["player"]["castle_shield"], 1);
    EXPECT_EQ(j["units_lost"]["player"], 3);
    EXPECT_EQ(j["units_lost"]["opponent"], 0);
}

}  // namespace
