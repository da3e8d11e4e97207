#include "content/MatchReplay.h"

#include <algorithm>
#include <utility>

#include "content/ReplayScreen.h"
#include "content/Scenes.h"
#include "engine/base/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/SaveWriter.h"
#include "engine/platform/Screen.h"
#include "engine/services/Analytics.h"
#include "engine/time/Time.h"
#include "game/bot/StateHash.h"
#include "game/core/Challenge.h"
#include "game/core/Pace.h"
#include "game/framework/SA.h"

namespace content::replay {

using game::framework::MatchRecord;
using game::framework::SA;

namespace {

MatchRecord::ScreenSize ScreenNow() {
    const auto& in = engine::Screen::safeAreaInset;
    return {engine::Screen::width, engine::Screen::height, in.x, in.y, in.width, in.height};
}

void SetScreen(const MatchRecord::ScreenSize& s) {
    engine::Screen::width = s.width;
    engine::Screen::height = s.height;
    engine::Screen::safeAreaInset = {s.insetLeft, s.insetBottom, s.insetRight, s.insetTop};
}

struct RecordingState {
    bool on = false;
    std::optional<MatchRecord> match;  // the match being recorded
    int frame = 0;
    MatchRecord::ScreenSize screen;  // the last one written
    bool ended = false;
    bool win = false;
    std::optional<MatchRecord> last;
    std::string lastPath;
};

// What the player had before a replay, given back at its end.
struct Held {
    std::optional<game::framework::SaveData> save;
    std::string prefs;
    MatchRecord::ScreenSize screen;
    MatchRecord::Clock clock;
    std::optional<game::Challenge> pin;  // the run's own --challenge
};

struct Playback {
    bool on = false;
    MatchRecord match;
    size_t cursor = 0;  // the next entry of match.input
    int frame = 0;
    int speed = 1;
    int seekTo = -1;
    bool paused = false;
    bool holding = false;            // this shown frame steps nothing (paused)
    MatchRecord::ScreenSize screen;  // the screen the match has now
    std::optional<bool> matched;
    bool built = false;  // the match's scene has been built (not yet: the loader still runs)
    Held held;
};

RecordingState rec;
Playback play;

void OnBeforeBuild(int index);
void OnFrameInput(std::vector<engine::InputEvent>& events);
void OnMatchResult(bool win);

// The hooks may be lost to a new world (Input resets with it): set again whenever asked.
void Install() {
    engine::SceneManager::onBeforeBuild = OnBeforeBuild;
    engine::Input::SetFrameFilter(OnFrameInput);
    SA::onMatchResult = OnMatchResult;
}

MatchRecord::Clock ClockNow() {
    using engine::Time;
    return {Time::time, Time::fixedTime, Time::unscaledTime, Time::timeScale, Time::frameCount};
}

void SetClock(const MatchRecord::Clock& c) {
    using engine::Time;
    Time::time = c.time;
    Time::fixedTime = c.fixedTime;
    Time::unscaledTime = c.unscaledTime;
    Time::timeScale = c.timeScale;
    Time::frameCount = c.frameCount;
}

// The match about to be built starts from what the record holds.
void StartReplayedMatch() {
    const MatchRecord& m = play.match;
    engine::Random::SetState(m.random);
    SetClock(m.clock);
    play.screen = m.screen;
    SetScreen(play.screen);
    SA::SaveData = m.save;
    game::SaveSystem::Hold(m.data);
    if (!engine::Preferences::Restore(m.prefs))
        engine::Log::Warning("the replay's preferences could not be read; playing with none");
    game::ChallengeSetting::Reload();  // the match's own preferences, not the player's now
    play.cursor = 0;
    play.frame = 0;
    play.built = true;
}

// A recorded match and its replay start from the same physics, whatever ran before each.
void FreshPhysics() {
    engine::World* w = engine::World::current();
    auto* physics = w ? w->GetSystem<engine::PhysicsWorld>() : nullptr;
    if (physics && !physics->StartAfresh())
        engine::Log::Warning(
            "the physics still holds bodies as a match starts; its replay may "
            "play differently");
}

void OnBeforeBuild(int index) {
    if ((play.on || rec.on) && index == kGameScene) FreshPhysics();
    if (play.on) {
        if (index == kGameScene) StartReplayedMatch();
        return;
    }
    if (!rec.on) return;
    rec.match.reset();
    if (index != kGameScene) return;
    MatchRecord m;
    m.version = game::framework::GameVersion();
    m.random = engine::Random::GetState();
    m.clock = ClockNow();
    m.screen = ScreenNow();
    m.save = SA::saveData();
    m.data = game::SaveSystem::Current();
    m.prefs = engine::Preferences::Snapshot();
    m.level = SA::saveData().levelNumber();
    rec.match = std::move(m);
    rec.frame = 0;
    rec.screen = rec.match->screen;
    rec.ended = false;
}

void FinishRecording() {
    MatchRecord& m = *rec.match;
    m.frames = rec.frame;
    m.hash = game::MatchStateHash();
    m.win = rec.win;
    m.challenge = game::ChallengeKey(game::ChallengeSetting::InPlay());
    rec.lastPath = game::framework::KeptMatches::Keep(m);
    rec.last = std::move(m);
    rec.match.reset();
    rec.ended = false;
}

// Once the match's last frame has run, and before anything else does: whether the replay
// came to the state the match ended in.
void CheckEnd() {
    if (play.frame == play.match.frames && !play.matched)
        play.matched = game::MatchStateHash() == play.match.hash;
}

void OnFrameInput(std::vector<engine::InputEvent>& events) {
    if (play.on) {
        // The live pointer drives the replay's controls; the match hears only its own input.
        // The viewer sees the match's screen, letterboxed into a window of another size.
        if (play.built) SetScreen(play.screen);
        for (engine::InputEvent e : events)
            if (play.on) {
                e.position = engine::Screen::FromWindow(e.position);
                ReplayScreenInput(e);
            }
        events.clear();
        if (!play.on) return;
        if (play.holding) {
            // A frame drawn again: the match neither moves nor takes its next input.
            if (play.built) SetScreen(play.screen);
            RefreshReplayScreen();
            return;
        }
        if (!play.built) return;  // the match is not built yet
        CheckEnd();
        const auto& input = play.match.input;
        while (play.cursor < input.size() && input[play.cursor].frame == play.frame) {
            const MatchRecord::Frame& f = input[play.cursor++];
            if (f.screen) play.screen = *f.screen;
            events.insert(events.end(), f.events.begin(), f.events.end());
        }
        // The match runs on its own screen whatever the window does meanwhile.
        SetScreen(play.screen);
        ++play.frame;
        return;
    }
    if (!rec.match) return;
    if (rec.ended) {
        FinishRecording();
        return;
    }
    MatchRecord::Frame f;
    f.frame = rec.frame;
    const MatchRecord::ScreenSize now = ScreenNow();
    if (!(now == rec.screen)) f.screen = rec.screen = now;
    f.events = events;
    if (f.screen || !f.events.empty()) rec.match->input.push_back(std::move(f));
    ++rec.frame;
}

void OnMatchResult(bool win) {
    if (play.on || !rec.match) return;
    // Kept at the start of the next frame, once this one has run to its end.
    rec.ended = true;
    rec.win = win;
}

}  // namespace

void StartRecording() {
    rec.on = true;
    Install();
}

bool Recording() {
    return rec.on;
}

void StopRecording() {
    rec.on = false;
    rec.match.reset();
}

const MatchRecord* LastRecord() {
    return rec.last ? &*rec.last : nullptr;
}

const std::string& LastKeptPath() {
    return rec.lastPath;
}

namespace {
std::function<void()> leaveAction;
}

void SetLeaveAction(std::function<void()> action) {
    leaveAction = std::move(action);
}

bool Watch(MatchRecord record, std::string* why, bool loadNow) {
    std::string wrong = record.Check();
    if (!wrong.empty()) {
        if (why) *why = wrong;
        return false;
    }
    // The match plays at the challenge it was played at, whatever the preferences it started
    // with or this run's --challenge say.
    const std::string key = record.challenge.empty() ? "standard" : record.challenge;
    const std::optional<game::Challenge> challenge = game::ParseChallenge(key);
    if (!challenge) {
        if (why)
            *why = "its challenge \"" + key +
                   "\" is not gentle, standard or fierce: it would not play the same, so it is "
                   "not shown";
        return false;
    }
    if (!play.on) {
        play.held.pin = game::ChallengeSetting::pin();
        play.held.save = SA::SaveData;
        play.held.prefs = engine::Preferences::Snapshot();
        play.held.screen = ScreenNow();
        play.held.clock = ClockNow();
        // The match's own saves reach the disk (or are reported) while saving is still on.
        engine::FinishSaves();
        engine::DataFolder::SuspendSaving(true);
        engine::services::Analytics::SetMuted(true);
    }
    rec.match.reset();  // the end panel's match is kept already; the replay is no new match
    game::ChallengeSetting::Pin(*challenge);
    play.on = true;
    play.match = std::move(record);
    play.speed = 1;
    play.seekTo = -1;
    play.paused = play.holding = false;
    play.matched.reset();
    play.frame = 0;
    play.cursor = 0;
    play.built = false;
    Install();
    ShowReplayScreen();
    if (loadNow) engine::SceneManager::LoadScene(kGameScene);
    return true;
}

bool Watching() {
    return play.on;
}

void Leave(std::function<void()> then) {
    if (!play.on) return;
    play.on = false;
    HideReplayScreen();
    SA::SaveData = play.held.save;
    game::SaveSystem::Release();
    if (!engine::Preferences::Restore(play.held.prefs))
        engine::Log::Warning("the preferences could not be given back after the replay");
    if (play.held.pin)
        game::ChallengeSetting::Pin(*play.held.pin);
    else
        game::ChallengeSetting::Unpin();
    game::ChallengeSetting::Reload();
    // The window may have changed size meanwhile: the game goes on at the size it has now.
    MatchRecord::ScreenSize screen = play.held.screen;
    if (engine::Screen::windowWidth > 0 && engine::Screen::windowHeight > 0) {
        screen.width = engine::Screen::windowWidth;
        screen.height = engine::Screen::windowHeight;
    }
    SetScreen(screen);
    SetClock(play.held.clock);
    engine::DataFolder::SuspendSaving(false);
    engine::services::Analytics::SetMuted(false);
    if (then)
        then();
    else if (leaveAction)
        leaveAction();
    else
        engine::SceneManager::LoadScene(kGameScene);
}

void SetPaused(bool p) {
    play.paused = p;
}
bool paused() {
    return play.on && play.paused;
}

void SetSpeed(int s) {
    play.speed = s >= 4 ? 4 : s >= 2 ? 2 : 1;
}
int speed() {
    return play.speed;
}
void Seek(int f) {
    play.seekTo = std::clamp(f, 0, play.match.frames);
}
int frame() {
    return play.frame;
}
int frames() {
    return play.match.frames;
}
int level() {
    return play.match.level;
}
std::optional<bool> matchedHash() {
    return play.matched;
}

void Reset() {
    rec = RecordingState{};
    play = Playback{};
    leaveAction = nullptr;
    ForgetReplayScreen();
}

FramePlan PlanFrame(int realSteps) {
    realSteps = std::max(realSteps, 1);
    if (!play.on) return {realSteps * (SA::IsGame() ? game::MatchPace::Steps() : 1), false};
    CheckEnd();  // a seek back may build the match afresh below
    play.holding = play.paused && play.seekTo < 0;
    if (play.holding) return {0, false};
    if (play.seekTo < 0) return {realSteps * play.speed, false};
    const int target = play.seekTo;
    play.seekTo = -1;
    if (target < play.frame) {
        // Back: the match from its start (outside a frame the scene is built at once).
        engine::SceneManager::LoadScene(kGameScene);
        return {std::max(target, 1), true};
    }
    return {std::max(target - play.frame, 1), true};
}

}  // namespace content::replay
