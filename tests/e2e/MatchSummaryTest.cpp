#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "content/Autoplay.h"
#include "content/LevelRun.h"
#include "engine/core/World.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Text.h"
#include "game/hud/MatchSummaryPage.h"
#include "support/LevelRunTest.h"
#include "support/ResetStatics.h"

namespace {

// What the end panel's summary page showed: each row's caption and both sides' texts.
struct Shown {
    std::map<std::string, std::pair<std::string, std::string>> lines, abilities;
    std::string turn;
};

Shown Read(const game::MatchSummaryPage& page) {
    Shown s;
    auto take = [](const game::MatchSummaryPage::Row& r, auto& into) {
        if (r.label && r.label->gameObject().activeSelf())
            into[r.label->text] = {r.player->text, r.opponent->text};
    };
    for (const auto& r : page.lines)
        take(r, s.lines);
    for (const auto& r : page.abilities)
        take(r, s.abilities);
    if (page.turnText) s.turn = page.turnText->text;
    return s;
}

class Summary : public LevelRunTest {};

// Level runs on a level where both sides use abilities: what the end panel's summary page shows
// when the player taps on is what the match's JSON line says, figure for figure.
TEST_F(Summary, ThePagesFiguresAreTheMatchsJsonLine) {
    auto folder = content::LevelRunFolder::Make({8, 3, 4, 4, ""});
    ASSERT_TRUE(folder) << folder.error();
    content::HeadlessMatches run;
    run.matches = 3;
    run.seed = 4;
    run.skill = 0.6f;
    std::vector<Shown> shown;
    const content::LevelRunFolder& f = folder.value();
    run.betweenMatches = [&] {
        // The end panel the bot tapped on, still up.
        auto* pages = engine::FindObjectOfType<game::EndPages>();
        EXPECT_NE(pages, nullptr);
        if (pages && pages->summary) shown.push_back(Read(*pages->summary));
        EXPECT_TRUE(f.Restore());
    };
    std::ostringstream out;
    const auto reports = content::RunMatchesHeadless(run, out);
    ASSERT_EQ(reports.size(), 3u);
    ASSERT_EQ(shown.size(), 3u);

    std::istringstream lines(out.str());
    std::vector<nlohmann::json> json;
    for (std::string line; std::getline(lines, line);)
        if (auto j = nlohmann::json::parse(line, nullptr, false); j.contains("match"))
            json.push_back(j);
    ASSERT_EQ(json.size(), 3u);

    // Caption -> the JSON's figure for each side (null: the side has none).
    auto sides = [](const nlohmann::json& j, const char* key) {
        return std::pair<nlohmann::json, nlohmann::json>{j[key]["player"], j[key]["opponent"]};
    };
    const std::map<std::string, std::string> abilityKeys = {{"ARMY", "army"},
                                                            {"EXPLOSIVES", "explosives"},
                                                            {"GIANT", "giant"},
                                                            {"ARCHERS", "archers"},
                                                            {"HEAL", "heal"},
                                                            {"LOG", "log"},
                                                            {"CANNONEERS", "cannoneers"},
                                                            {"SHIELDS", "shield"},
                                                            {"DOME", "castle_shield"}};
    int abilitiesSeen = 0;
    for (size_t m = 0; m < json.size(); ++m) {
        SCOPED_TRACE("match " + std::to_string(m + 1));
        const nlohmann::json& j = json[m];
        const Shown& s = shown[m];
        const std::map<std::string, std::pair<nlohmann::json, nlohmann::json>> expected = {
            {"VOLLEYS", sides(j, "volleys")},
            {"ARROWS LOOSED", sides(j, "arrows")},
            {"HITS", sides(j, "hits")},
            {"BRICKS KNOCKED OUT", {j["bricks_fallen_enemy"], j["bricks_fallen_player"]}},
            {"ARCHERS LOST", sides(j, "archers_lost")},
            {"UNITS SENT", sides(j, "units_sent")},
            {"UNITS LOST", sides(j, "units_lost")},
            {"COINS EARNED", {j["coins_earned"], nullptr}}};
        ASSERT_EQ(s.lines.size(), expected.size());
        for (const auto& [caption, want] : expected) {
            ASSERT_TRUE(s.lines.count(caption)) << caption;
            const auto& [you, them] = s.lines.at(caption);
            EXPECT_EQ(you, want.first.dump()) << caption;
            EXPECT_EQ(them, want.second.is_null() ? "-" : want.second.dump()) << caption;
        }
        // The older fields say the same of the player.
        EXPECT_EQ(j["volleys"]["player"], j["shots"]);
        EXPECT_EQ(j["arrows"]["player"], j["arrows_loosed"]);
        // A match was played on both sides: the figures are not a page of zeros.
        EXPECT_GT(j["volleys"]["opponent"].get<int>(), 0);
        EXPECT_GT(j["hits"]["player"].get<int>(), 0);
        EXPECT_LE(j["hits"]["player"].get<int>(), j["arrows_loosed"].get<int>());

        // Every ability either side used has its row: uses and energy, uses and clock.
        for (const auto& [caption, key] : abilityKeys) {
            const int mine = j["abilities"]["player"][key],
                      theirs = j["abilities"]["opponent"][key];
            if (mine == 0 && theirs == 0) {
                EXPECT_FALSE(s.abilities.count(caption)) << caption;
                continue;
            }
            ++abilitiesSeen;
            ASSERT_TRUE(s.abilities.count(caption)) << caption;
            const auto& [you, them] = s.abilities.at(caption);
            EXPECT_EQ(you,
                      mine ? std::to_string(mine) + " / " + j["ability_energy"][key].dump() : "-")
                << caption;
            const long clock = std::lround(j["ability_clocks"][key].get<double>());
            EXPECT_EQ(them,
                      theirs ? std::to_string(theirs) + " / " + std::to_string(clock) + " s" : "-")
                << caption;
            if (theirs) {
                EXPECT_GT(clock, 0) << caption << ": the clock that fired it";
            }
            if (mine) {
                EXPECT_GT(j["ability_energy"][key].get<int>(), 0) << caption;
            }
        }
        // The turn the chart marks is the one the line reports.
        const std::string at = game::MatchSummaryPage::Clock(j["turn"]["seconds"].get<float>());
        EXPECT_NE(s.turn.find("TURNED AT " + at), std::string::npos) << s.turn;
        EXPECT_LE(j["turn"]["seconds"].get<double>(), j["seconds"].get<double>() + 0.5);
    }
    EXPECT_GT(abilitiesSeen, 0) << "the run used no ability: the rows went unchecked";
}

// The moment the match turned: the largest change of the lead within the window, toward
// whichever side it went; a long match is thinned into the same store.
TEST(SummaryTurn, TheLargestSwingOfTheLeadWithinTheWindowIsTheTurn) {
    struct Case {
        const char* name;
        std::vector<std::pair<float, float>> shares;  // player, enemy, every step
        bool found;
        int at;
        float swing;
    } cases[] = {
        {"nothing happened", {{1.f, 1.f}}, false, 0, 0.f},
        {"a steady fall then a collapse of the opponent",
         {{1.f, 1.f}, {1.f, 0.95f}, {1.f, 0.9f}, {1.f, 0.85f}, {1.f, 0.2f}},
         true,
         4,
         0.65f},
        {"the player's castle taking a heavy volley",
         {{1.f, 1.f}, {0.6f, 1.f}, {0.6f, 0.9f}, {0.55f, 0.85f}},
         true,
         1,
         -0.4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game::HealthTrace t;
        t.step = game::MatchTurn::kWindow;  // one sample a window: each swing is one step
        for (const auto& [p, e] : c.shares)
            t.Advance(t.step, {p, e});
        const game::MatchTurn turn = game::TurnOf(t);
        EXPECT_EQ(turn.found, c.found);
        if (!c.found) continue;
        EXPECT_EQ(turn.at, c.at);
        EXPECT_NEAR(turn.swing, c.swing, 1e-5f);
        EXPECT_FLOAT_EQ(turn.seconds, t.step * static_cast<float>(c.at));
    }
    // Twice the store's samples: it keeps every other one at twice the step, from the start.
    game::HealthTrace t;
    const float step = t.step;
    for (int i = 0; i < 2 * game::HealthTrace::kCapacity; ++i)
        t.Advance(step, {1.f, 1.f - static_cast<float>(i) / 1000.f});
    EXPECT_LE(t.count, game::HealthTrace::kCapacity);
    EXPECT_FLOAT_EQ(t.step, 2.f * step);
    EXPECT_NEAR(t.samples[1].enemy, 1.f - 2.f / 1000.f, 1e-6f);
    t.Close({0.5f, 0.f});
    EXPECT_NEAR(t.SecondsAt(t.count - 1),
                step * static_cast<float>(2 * game::HealthTrace::kCapacity - 1), 1e-2f);
}

}  // namespace
