#include "content/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "content/Scenes.h"
#include "content/Systems.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/InputRecorder.h"
#include "engine/platform/SaveWriter.h"
#include "engine/platform/ScriptedInput.h"
#include "engine/random/Random.h"
#include "engine/time/Time.h"
#include "game/bot/StateHash.h"

namespace content {

game::AutoPlayer* AttachAutoPlayer(float skill, int shopper) {
    engine::GameObject* go = engine::GameObject::Create("AutoPlayer");
    auto* bot = go->AddComponent<game::AutoPlayer>();
    bot->skill = skill;
    bot->shopper = static_cast<game::AutoPlayer::Shopper>(std::clamp(shopper, 0, 2));
    engine::DontDestroyOnLoad(go);
    return bot;
}

namespace {
constexpr double kFrameTime = 1.0 / 60.0;

nlohmann::json ToJson(const game::MatchReport& r) {
    nlohmann::json j;
    j["match"] = r.match;
    j["level"] = r.level;
    j["result"] = r.timedOut ? "timeout" : (r.win ? "win" : "loss");
    j["seconds"] = std::round(r.seconds * 100.f) / 100.f;
    j["shots"] = r.shots;
    j["arrows_loosed"] = r.arrowsLoosed;
    j["bricks_fallen"] = r.playerBricksFallen + r.enemyBricksFallen;
    j["bricks_fallen_player"] = r.playerBricksFallen;
    j["bricks_fallen_enemy"] = r.enemyBricksFallen;
    j["health_player"] = std::round(r.playerHealth * 10.f) / 10.f;
    j["health_enemy"] = std::round(r.enemyHealth * 10.f) / 10.f;
    j["coins"] = r.coins;
    j["coins_earned"] = r.coinsEarned;
    j["coins_spent"] = r.coinsSpent;
    j["upgrades"] = {
        {"castle", r.castleLevel}, {"health", r.healthLevel}, {"arrows", r.arrowsLevel}};
    nlohmann::json& used = j["abilities"];
    nlohmann::json& lost = j["units_lost"];
    const std::pair<game::PlayerType, const char*> sides[] = {{game::PlayerType::Player, "player"},
                                                              {game::PlayerType::AI, "opponent"}};
    for (const auto& [side, name] : sides) {
        const game::SideStats& st = r.used.of(side);
        nlohmann::json& counts = used[name];
        counts = nlohmann::json::object();
        st.ForEachAbility([&counts](const char* ability, int count) { counts[ability] = count; });
        lost[name] = st.unitsLost;
    }
    // The bot's policy: which usable ability buttons it pressed (what the operations then did
    // is counted under "abilities").
    nlohmann::json& pressed = j["ability_presses"];
    pressed = nlohmann::json::object();
    r.presses.ForEachAbility([&](const char* ability, int count) {
        if (std::string(ability) != "castle_shield") pressed[ability] = count;
    });
    // Both sides' figures of the end panel's summary, from the same match record.
    const game::SideStats& me = r.used.of(game::PlayerType::Player);
    const game::SideStats& them = r.used.of(game::PlayerType::AI);
    auto bySide = [&](int game::SideStats::*field) {
        return nlohmann::json{{"player", me.*field}, {"opponent", them.*field}};
    };
    j["volleys"] = bySide(&game::SideStats::volleys);
    j["arrows"] = bySide(&game::SideStats::arrowsLoosed);
    j["hits"] = bySide(&game::SideStats::hits);
    j["archers_lost"] = bySide(&game::SideStats::archersLost);
    j["units_sent"] = bySide(&game::SideStats::unitsSent);
    // The energy the player spent on each ability, and the period of the opponent's clock
    // that fired each of its own (0: not used).
    nlohmann::json& energy = j["ability_energy"];
    nlohmann::json& clocks = j["ability_clocks"];
    energy = nlohmann::json::object();
    clocks = nlohmann::json::object();
    int index = 0;
    me.ForEachAbility([&](const char* ability, int) {
        const auto i = static_cast<size_t>(index++);
        energy[ability] = me.energy[i];
        clocks[ability] = std::round(them.clock[i] * 100.f) / 100.f;
    });
    const game::MatchTurn turn = game::TurnOf(r.used.health);
    j["turn"] = {{"seconds", std::round(turn.seconds * 100.f) / 100.f},
                 {"swing", std::round(turn.swing * 1000.f) / 10.f}};
    j["tutorial"] = r.tutorial;
    if (r.tutorial) j["tutorial_finished"] = r.tutorialFinished;
    j["hash"] = HashText(r.stateHash);
    return j;
}
}  // namespace

std::string HashText(uint64_t h) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

std::string MatchReportJson(const game::MatchReport& r) {
    return ToJson(r).dump();
}

std::string RunTotalJson(const std::vector<game::MatchReport>& reports) {
    nlohmann::json t;
    int wins = 0, losses = 0, timeouts = 0, shots = 0, arrows = 0, bricks = 0;
    float seconds = 0.f;
    for (const auto& r : reports) {
        wins += r.win;
        timeouts += r.timedOut;
        losses += !r.win && !r.timedOut;
        shots += r.shots;
        arrows += r.arrowsLoosed;
        bricks += r.playerBricksFallen + r.enemyBricksFallen;
        seconds += r.seconds;
    }
    t["matches"] = reports.size();
    t["wins"] = wins;
    t["losses"] = losses;
    t["timeouts"] = timeouts;
    t["seconds"] = std::round(seconds * 100.f) / 100.f;
    t["shots"] = shots;
    t["arrows_loosed"] = arrows;
    t["bricks_fallen"] = bricks;
    t["coins"] = reports.empty() ? 0 : reports.back().coins;
    t["hash"] = HashText(game::MatchStateHash());
    nlohmann::json out;
    out["total"] = t;
    return out.dump();
}

double HeadlessScriptTime(long long frame) {
    return static_cast<double>(frame + 1) * kFrameTime;
}

std::vector<game::MatchReport> RunMatchesHeadless(const HeadlessMatches& run, std::ostream& out) {
    engine::World world;
    InstallSystems(world, false);
    engine::Random::InitState(run.seed);
    RegisterScenes();
    // The bot is there whether it plays or watches, so both runs hold the same objects.
    game::AutoPlayer* bot = AttachAutoPlayer(run.skill, run.shopper);
    bot->drives = run.botPlays;
    bot->shoots = run.botShoots;
    if (run.betweenMatches) bot->shops = false;
    if (run.matchTimeLimit > 0.f) bot->matchTimeLimit = run.matchTimeLimit;
    // The bot's own choices vary with the run's seed as the game's do.
    bot->random = engine::RandomStream(run.seed * 0x9E3779B97F4A7C15ull + 1);
    std::vector<game::MatchReport> reports;
    // A match's line is printed once the saves made up to its end are on disk, so no line
    // reports progress the folder does not hold; the run plays on meanwhile.
    struct Unconfirmed {
        uint64_t saves;  // what the writer had been handed at the match's end
        game::MatchReport report;
    };
    std::deque<Unconfirmed> unconfirmed;
    int played = 0;
    auto printWritten = [&] {
        // Read before the check: a write counted here has told its failure by then.
        const uint64_t done = engine::Saves().finished();
        engine::CheckSaves();
        while (!unconfirmed.empty() && unconfirmed.front().saves <= done &&
               !engine::DataFolder::savingFailed()) {
            reports.push_back(std::move(unconfirmed.front().report));
            unconfirmed.pop_front();
            out << MatchReportJson(reports.back()) << "\n" << std::flush;
        }
    };
    bot->onMatchEnd = [&](const game::MatchReport& r) {
        ++played;
        unconfirmed.push_back({engine::Saves().submitted(), r});
        printWritten();
        // Reported as the end panel's control is tapped: the next match loads after this.
        if (run.betweenMatches) run.betweenMatches();
    };
    engine::SceneManager::LoadScene(kLoaderScene);
    const float dt = static_cast<float>(kFrameTime);
    // Enough frames for every match to reach its time limit, and a little for the screens.
    const long long framesPerMatch = static_cast<long long>((bot->matchTimeLimit + 60.f) / dt);
    const long long frameCap = framesPerMatch * std::max(run.matches, 1);
    long long scriptEnd = -1;  // the frame the script ran out in
    size_t reported = 0;
    long long lastReportFrame = 0;
    long long f = 0;
    for (; f < frameCap && played < run.matches; ++f) {
        if (run.maxFrames >= 0 && f >= run.maxFrames) break;
        if (run.interrupted && *run.interrupted) break;
        // A save that failed stops the run: the lines after it would report progress the
        // folder does not hold.
        if (engine::DataFolder::savingFailed()) break;
        // A match that has not ended in a match's worth of frames is stuck where no game time
        // passes (a paused screen nobody closes): the run stops rather than spin on.
        printWritten();
        if (static_cast<size_t>(played) != reported) {
            reported = static_cast<size_t>(played);
            lastReportFrame = f;
        } else if (f - lastReportFrame > framesPerMatch) {
            break;
        }
        if (run.script) {
            run.script->Feed(HeadlessScriptTime(f));
            // With the script played out, the match in progress still runs to its end.
            if (!run.botPlays && run.script->finished()) {
                if (scriptEnd < 0) scriptEnd = f;
                if (f - scriptEnd > framesPerMatch) break;
            }
        }
        if (run.beforeFrame) run.beforeFrame(HeadlessScriptTime(f));
        if (run.recorder) run.recorder->Capture(HeadlessScriptTime(f));
        world.Frame(dt);
        if (world.quitRequested()) break;
    }
    run.framesRun = f;
    engine::Saves().Flush();
    printWritten();
    out << RunTotalJson(reports) << "\n";
    world.Quit();
    return reports;
}

std::vector<game::MatchReport> RunAutoplayHeadless(int matches, uint64_t seed, float skill,
                                                   std::ostream& out,
                                                   const volatile int* interrupted) {
    HeadlessMatches run;
    run.matches = matches;
    run.seed = seed;
    run.skill = skill;
    run.interrupted = interrupted;
    return RunMatchesHeadless(run, out);
}

}  // namespace content
