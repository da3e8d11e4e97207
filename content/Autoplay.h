#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "game/bot/AutoPlayer.h"

namespace engine {
class InputRecorder;
class ScriptedInput;
}  // namespace engine

namespace content {

// Puts the bot into the current world; it stays across scene loads.
game::AutoPlayer* AttachAutoPlayer(float skill, int shopper = 0);

// One line of JSON for a match, and the line that sums up a run.
std::string MatchReportJson(const game::MatchReport& r);
// The total carries the hash of the current world's match state.
std::string RunTotalJson(const std::vector<game::MatchReport>& reports);
// A state hash as the 16 hex digits the lines print.
std::string HashText(uint64_t hash);

// A headless run of matches, played by the bot or by an input script.
struct HeadlessMatches {
    int matches = 1;
    uint64_t seed = 1;
    float skill = 0.7f;
    int shopper = 0;  // AutoPlayer::Shopper
    // Off: the bot only watches and reports, and `script` plays the player's side.
    bool botPlays = true;
    // Off: the bot taps through the screens but leaves the match itself (shots, cards) to
    // someone else, such as `beforeFrame`.
    bool botShoots = true;
    // Called before every frame with the script clock (HeadlessScriptTime), when given.
    std::function<void(double now)> beforeFrame;
    engine::ScriptedInput* script = nullptr;    // fed before every frame when given
    engine::InputRecorder* recorder = nullptr;  // records every frame's input when given
    const volatile int* interrupted = nullptr;
    // Seconds before the bot gives a match up as timed out; 0 keeps the bot's own limit.
    float matchTimeLimit = 0.f;
    // Stops the run after this many frames (--frames); -1: when the matches are played.
    long long maxFrames = -1;
    // Set by the run: the frames it stepped.
    mutable long long framesRun = 0;
    // A level run: called after each match so that the next starts from the same records (the
    // same level, hints, upgrades and coins); the bot does not shop.
    std::function<void()> betweenMatches;
};

// The clock an input script is fed and recorded by before frame `frame` (0 for the first) of a
// headless run: exact multiples of the fixed frame time, so that a script is unambiguous over a
// whole run of matches and scene loads.
double HeadlessScriptTime(long long frame);

// Plays `run.matches` matches in a row headless, each one load of the game scene, with progress
// kept in the data folder as a player's would be. Prints a line per match and a total (each
// with the match state's "hash") to `out`. Returns the reports (fewer than asked when the run
// was interrupted or the script ran out).
std::vector<game::MatchReport> RunMatchesHeadless(const HeadlessMatches& run, std::ostream& out);
std::vector<game::MatchReport> RunAutoplayHeadless(int matches, uint64_t seed, float skill,
                                                   std::ostream& out,
                                                   const volatile int* interrupted = nullptr);

}  // namespace content
