#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "game/bot/AutoPlayer.h"

namespace content {

// Puts the bot into the current world; it stays across scene loads.
game::AutoPlayer* AttachAutoPlayer(float skill);

// One line of JSON for a match, and the line that sums up a run.
std::string MatchReportJson(const game::MatchReport& r);
std::string RunTotalJson(const std::vector<game::MatchReport>& reports);

// Plays `matches` matches in a row headless, each one load of the game scene, with progress
// kept in the data folder as a player's would be. Prints a line per match and a total to
// `out`. Returns the reports (fewer than asked when the run was interrupted).
std::vector<game::MatchReport> RunAutoplayHeadless(int matches, uint64_t seed, float skill,
                                                   std::ostream& out,
                                                   const volatile int* interrupted = nullptr);

}  // namespace content
