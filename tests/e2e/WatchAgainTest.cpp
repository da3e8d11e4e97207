/*
 * Lets a seeded bot play whole matches frame by frame, then shows the recorded match again and
 * compares state hashes to prove that the replay is the same match. The fixture turns each shown
 * frame into as many fixed simulation steps as the replay's plan asks for, and the waiting loops
 * of the tests are built on that. Play, replay, pause, speed and input are shared through global
 * engine and replay state, so a match must have been recorded before its replay can be opened and
 * tapped. The last part runs the built game as a separate process to check which replay files it
 * refuses.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "content/Autoplay.h"
#include "content/MatchReplay.h"
#include "content/Scenes.h"
#include "content/Systems.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Files.h"
#include "engine/platform/Input.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/bot/NamedObjects.h"
#include "game/bot/StateHash.h"
#include "game/castles/CastleBlock.h"
#include "game/castles/CastlesManager.h"
#include "game/core/Challenge.h"
#include "game/core/GameManager.h"
#include "game/core/Pace.h"
#include "game/framework/MatchRecord.h"
#include "game/framework/SA.h"
#include "game/hud/MatchSummaryPage.h"
#include "game/hud/PauseMenu.h"
#include "game/units/Player.h"
#include "support/TestWorld.h"

namespace {

namespace replay = content::replay;
using game::framework::KeptMatches;
using game::framework::MatchRecord;

// The bot plays a fresh install's first match in a world stepped the way the window steps it,
// with every match recorded; then the end panel's WATCH AGAIN shows it.
class WatchAgain : public TestWorld {
  protected:
    // The world has to exist before the systems go into it, and recording starts before the loader
    // scene is loaded, so the record can cover the match from its start. The bot's random stream
    // gets a fixed seed, which lets a second call in the same test replay the same match; that
    // call also replaces the bot pointer.
    void SetUp() override {
        TestWorld::SetUp();
        content::InstallSystems(*world, false);
        content::RegisterScenes();
        bot = content::AttachAutoPlayer(0.7f);
        bot->random = engine::RandomStream(5);
        replay::StartRecording();
        engine::SceneManager::LoadScene(content::kLoaderScene);
    }
    // One shown frame as the window runs it: the frames its plan asks for.
    void ShownFrame() {
        // The plan decides how far the simulation moves for one shown frame: no steps is a redraw
        // only, two steps are two frames of 1/60 s each. The step length stays fixed, so a higher
        // speed adds steps and never stretches one, which keeps the hashes comparable.
        const replay::FramePlan plan = replay::PlanFrame(1);
        if (plan.steps == 0) world->Redraw();
        for (int i = 0; i < plan.steps; ++i)
            world->Frame(1.f / 60.f);
    }
    // Plays until the match has its result and has been kept.
    const MatchRecord& PlayMatch() {
        // The limit is 60 * 400 = 24000 shown frames, or 400 seconds of play at one step each, so
        // a match that never ends fails the test and does not hang it.
        for (int i = 0; i < 60 * 400 && !replay::LastRecord(); ++i)
            ShownFrame();
        EXPECT_NE(replay::LastRecord(), nullptr) << "the bot's match never ended";
        // A bot that went on driving would send its own pointer input among the test's taps.
        bot->drives = false;  // the end panel is the test's to tap
        return *replay::LastRecord();
    }
    // Aims at the middle of the rect: x 100 and width 40 give 120. Press and release fall in
    // separate shown frames, so one tap moves a running match or replay on by two shown frames.
    // The assertion on a null rect only leaves this helper, so the test that called it goes on and
    // has to check what the tap should have done.
    void Tap(engine::ui::RectTransform* r) {
        ASSERT_NE(r, nullptr);
        const engine::Rect s = r->screenRect();
        const engine::Vector2 p{s.x + s.width / 2.f, s.y + s.height / 2.f};
        engine::Input::PointerMove(p);
        engine::Input::PointerDown(p);
        ShownFrame();
        engine::Input::PointerUp(p);
        ShownFrame();
    }
    // Steps shown frames until the replay has run through the match's last frame.
    void RunToEnd() {
        // Gives up silently after the same limit as a match, so callers check matchedHash
        // themselves: an empty value means the end was not reached, false means it ended in
        // another state.
        for (int i = 0; i < 60 * 400 && !replay::matchedHash(); ++i)
            ShownFrame();
    }
    game::AutoPlayer* bot = nullptr;
};

// An active object's rect by its name (and its parent's, when given).
engine::ui::RectTransform* FindRect(const std::string& name, const std::string& parent = "") {
    // The first active object that fits wins, and the search does not go on to a later namesake if
    // that one has no rect. The parent's name tells apart objects with common names, such as the
    // replay bar's "Pause" under "Controls" and the match's "Button" under "Speed Toggle". Null
    // means nothing fitted.
    for (engine::GameObject* go : engine::World::current()->objects()) {
        if (go->name != name || !go->activeInHierarchy()) continue;
        engine::Transform* up = go->transform().parent();
        if (!parent.empty() && (!up || up->gameObject().name != parent)) continue;
        return go->GetComponent<engine::ui::RectTransform>();
    }
    return nullptr;
}

TEST_F(WatchAgain, TheViewerPausesAndResumesAReplayAndScrubsItWhilePaused) {
    // Kept by value, because PlayMatch hands back a reference to the replay system's own last
    // record.
    const MatchRecord match = PlayMatch();
    // Three seconds at 60 shown frames a second, for the end panel to pop in before its button is
    // looked for.
    for (int i = 0; i < 180; ++i)
        ShownFrame();
    Tap(FindRect("Watch Again"));
    ASSERT_TRUE(replay::Watching());
    for (int i = 0; i < 120; ++i)
        ShownFrame();
    std::map<int, uint64_t> states;  // playing through, for the scrub's stops below
    const int mark = match.frames / 2;

    Tap(FindRect("Pause", "Controls"));
    ASSERT_TRUE(replay::paused()) << "the replay bar's pause";
    // Three measures of standing still: the replay's position, the match's state and the engine's
    // frame count. The last one shows that the world was not stepped at all, not merely that the
    // match looked the same afterwards.
    const int at = replay::frame();
    const uint64_t state = game::MatchStateHash();
    const int clock = engine::Time::frameCount;
    for (int i = 0; i < 90; ++i)
        ShownFrame();
    EXPECT_EQ(replay::frame(), at) << "the match stands still";
    EXPECT_EQ(game::MatchStateHash(), state);
    EXPECT_EQ(engine::Time::frameCount, clock);
    Tap(FindRect("Pause", "Controls"));
    EXPECT_FALSE(replay::paused()) << "and goes on at a second tap";
    const int resumed = replay::frame();
    ShownFrame();
    EXPECT_EQ(replay::frame(), resumed + 1);

    // The keyboard's pause, and a scrub while paused: it lands and stays paused there.
    for (int i = 0; i < 60 * 400 && replay::frame() < mark; ++i)
        ShownFrame();
    // At 1x the replay gains one frame per shown frame, so the wait ends exactly on the mark and
    // this is that frame's state. At a higher speed it could step past and file a later state
    // under the mark.
    states[mark] = game::MatchStateHash();
    engine::Input::KeyDown(engine::KeyCode::Space);
    ShownFrame();
    engine::Input::KeyUp(engine::KeyCode::Space);
    ShownFrame();
    ASSERT_TRUE(replay::paused()) << "the space bar";
    // The target was passed while playing, so this scrub goes backwards, and the state noted at
    // the first pause is what it must bring back. The second shown frame below proves that landing
    // did not set the replay going.
    replay::Seek(at);
    ShownFrame();
    EXPECT_EQ(replay::frame(), at) << "scrubbed back";
    EXPECT_EQ(game::MatchStateHash(), state) << "to the state it had there";
    ShownFrame();
    EXPECT_EQ(replay::frame(), at) << "still paused";
    replay::Seek(mark);
    ShownFrame();
    EXPECT_EQ(game::MatchStateHash(), states[mark]) << "and forward again";
    engine::Input::KeyDown(engine::KeyCode::P);
    ShownFrame();
    EXPECT_FALSE(replay::paused()) << "P";
    RunToEnd();
    EXPECT_TRUE(replay::matchedHash().value_or(false)) << "the pauses left the match as it was";
}

TEST_F(WatchAgain, InAWindowOfAnotherShapeTheViewersTapsLandOnTheLetterboxedControls) {
    PlayMatch();
    for (int i = 0; i < 180; ++i)
        ShownFrame();
    Tap(FindRect("Watch Again"));
    ASSERT_TRUE(replay::Watching());
    ShownFrame();
    // The window turned to landscape: the match stays on its portrait screen, fitted in.
    engine::Screen::windowWidth = 1280;
    // A 540 by 960 screen fitted whole into a height of 720 is scaled by 0.75 and comes out 405
    // wide, which leaves bars at the sides.
    engine::Screen::windowHeight = 720;
    ShownFrame();
    ASSERT_EQ(engine::Screen::width, 540);
    const engine::Rect box = engine::Screen::shown();
    ASSERT_LT(box.width, 1280.f);
    // Where the pause shows in the window.
    const engine::Rect r = FindRect("Pause", "Controls")->screenRect();
    // Pointer input is in window pixels while the rect is in the match's 540 by 960 screen, so the
    // middle is scaled by the box and moved by its corner. With a box 405 wide, a middle at x 270
    // lies 202.5 pixels in from the box's left edge. Tap does no such conversion, so the pointer
    // is driven by hand here.
    const engine::Vector2 p{box.x + (r.x + r.width / 2.f) * box.width / 540.f,
                            box.y + (r.y + r.height / 2.f) * box.height / 960.f};
    engine::Input::PointerMove(p);
    engine::Input::PointerDown(p);
    ShownFrame();
    engine::Input::PointerUp(p);
    ShownFrame();
    EXPECT_TRUE(replay::paused()) << "the tap landed on the pause the viewer sees";
    replay::Leave();
    ShownFrame();
    EXPECT_EQ(engine::Screen::width, 1280) << "the game goes on at the window's size";
    EXPECT_EQ(engine::Screen::height, 720);
}

// How visible an object is drawn: the groups' alpha over it, multiplied.
float DrawnAlpha(const engine::GameObject& go) {
    // Walks from the object itself up to the root. Two groups at 0.5 give 0.25, and a single
    // enabled group at 0 anywhere above hides the object; disabled groups are passed over. Only
    // groups count, so an object can be active and found by name and still have a drawn alpha of
    // 0, which the tests use to tell unseen from absent.
    float alpha = 1.f;
    for (const engine::Transform* t = &go.transform(); t; t = t->parent())
        if (auto* g = t->gameObject().GetComponent<engine::ui::CanvasGroup>();
            g && g->isActiveAndEnabled())
            alpha *= g->alpha;
    return alpha;
}

TEST_F(WatchAgain, TheEndPanelShowsTheMatchAgainToItsHashAtEverySpeedAndScrubsToTheSameStates) {
    const MatchRecord match = PlayMatch();
    // Long enough that the four marks below are different frames; equal marks would share one
    // entry in the map and break the count of noted states.
    ASSERT_GT(match.frames, 600);
    ASSERT_FALSE(match.input.empty()) << "the bot's gestures were recorded";
    ASSERT_FALSE(replay::LastKeptPath().empty());
    EXPECT_TRUE(engine::FileExists(replay::LastKeptPath()));

    // The panel pops in; then its button.
    for (int i = 0; i < 180; ++i)
        ShownFrame();
    Tap(FindRect("Watch Again"));
    ASSERT_TRUE(replay::Watching()) << "WATCH AGAIN opened the replay";

    // Through at 1x, noting the state at a few frames on the way.
    std::map<int, uint64_t> states;
    // For a match of 900 frames these are 1, 300, 450 and 899. The scrub below then visits 450,
    // 300, 899, 1 and 450, so it goes both ways, over short and long distances, and comes back to
    // a frame it has already shown.
    const int marks[] = {1, match.frames / 3, match.frames / 2, match.frames - 1};
    for (int i = 0; i < 60 * 400 && !replay::matchedHash(); ++i) {
        ShownFrame();
        for (int m : marks)
            if (replay::frame() == m) states[m] = game::MatchStateHash();
    }
    ASSERT_TRUE(replay::matchedHash().has_value());
    EXPECT_TRUE(*replay::matchedHash()) << "at 1x the replay ended in the match's state";
    // The counter stands one past the match's last frame once the hash has been compared: 901 for
    // a match of 900 frames.
    EXPECT_EQ(replay::frame(), match.frames + 1);
    ASSERT_EQ(states.size(), std::size(marks));

    // Back and forth on the bar: each stop is the state playing through had there.
    for (int m : {marks[2], marks[1], marks[3], marks[0], marks[2]}) {
        replay::Seek(m);
        ShownFrame();
        EXPECT_EQ(replay::frame(), std::max(m, 1)) << "seek to " << m;
        EXPECT_EQ(game::MatchStateHash(), states[replay::frame()]) << "seek to " << m;
    }

    // The panned camera moves the view only.
    if (engine::Camera* cam = engine::Camera::main()) cam->viewOffset = {0.f, 0.f, 12.f};
    // The view offset set above stays on during both runs, so a matching hash also shows that
    // panning does not leak into the match's state.
    for (int speed : {2, 4}) {
        replay::Seek(0);
        ShownFrame();
        replay::SetSpeed(speed);
        // Read after the seek has been shown, so the difference is the work of one shown frame:
        // from frame 1, speed 4 leads to frame 5.
        const int before = replay::frame();
        ShownFrame();
        EXPECT_EQ(replay::frame() - before, speed) << speed << " frames a shown frame";
        auto wasMatched = replay::matchedHash();
        RunToEnd();
        EXPECT_TRUE(replay::matchedHash().value_or(false)) << "at " << speed << "x";
        (void)wasMatched;
    }

    // EXIT gives the player's game back: the before-game screen of the level after the win.
    Tap(FindRect("Exit"));
    ShownFrame();
    EXPECT_FALSE(replay::Watching());
    EXPECT_EQ(engine::SceneManager::activeSceneIndex(), content::kGameScene);
}

TEST_F(WatchAgain, AtTheReplaysEndTheViewerTurnsTheEndPanelsPages) {
    PlayMatch();
    for (int i = 0; i < 180; ++i)
        ShownFrame();
    Tap(FindRect("Watch Again"));
    ASSERT_TRUE(replay::Watching());
    replay::SetSpeed(4);
    RunToEnd();
    ASSERT_TRUE(replay::matchedHash().value_or(false));
    for (int i = 0; i < 60; ++i)  // the panel pops in
        ShownFrame();
    auto* pages = engine::FindObjectOfType<game::EndPages>();
    ASSERT_NE(pages, nullptr) << "the replayed match's end panel is up";
    // The button must still be found, as its object is used directly; it is there but drawn with
    // no opacity.
    EXPECT_EQ(DrawnAlpha(FindRect("Next")->gameObject()), 0.f) << "no way on but EXIT";

    Tap(FindRect("Summary"));
    EXPECT_EQ(pages->current(), 1) << "SUMMARY answers the viewer's tap";
    ASSERT_NE(FindRect("Summary Card"), nullptr);
    Tap(FindRect("Back"));
    EXPECT_EQ(pages->current(), 0) << "and BACK";
    // A sideways swipe across the panel, right to left.
    engine::Input::PointerMove({450.f, 480.f});
    engine::Input::PointerDown({450.f, 480.f});
    ShownFrame();
    engine::Input::PointerMove({150.f, 470.f});
    ShownFrame();
    engine::Input::PointerUp({150.f, 470.f});
    ShownFrame();
    EXPECT_EQ(pages->current(), 1) << "a swipe turns the page too";
    EXPECT_TRUE(replay::Watching()) << "none of it left the replay";
}

TEST_F(WatchAgain, AReplayShowsNotTheMatchsOwnPauseAndTwoTimesYetTheirRecordedTapsLand) {
    // A tap on the match's pause, and on RESUME, a second into the match.
    auto running = [] {
        // The manager may not be there yet while the scenes are loading, so null counts as not
        // running.
        game::GameManager* gm = game::GameManager::Find();
        return gm && gm->isGameStarted;
    };
    for (int i = 0; i < 60 * 60 && !running(); ++i)
        ShownFrame();
    ASSERT_TRUE(running());
    // Keeps the bot's gestures off the pointer while the test taps pause and RESUME. It shoots
    // again afterwards so that the match can be played to its result.
    bot->shoots = false;
    for (int i = 0; i < 60; ++i)
        ShownFrame();
    Tap(FindRect("Pause Button"));
    ASSERT_TRUE(game::PauseMenu::Get().paused());
    for (int i = 0; i < 30; ++i)
        ShownFrame();
    Tap(FindRect("Resume"));
    ASSERT_FALSE(game::PauseMenu::Get().paused());
    bot->shoots = true;
    const MatchRecord match = PlayMatch();
    for (int i = 0; i < 180; ++i)
        ShownFrame();
    Tap(FindRect("Watch Again"));
    ASSERT_TRUE(replay::Watching());

    bool pausedInReplay = false;
    int shownChecked = 0;
    for (int i = 0; i < 60 * 400 && !replay::matchedHash(); ++i) {
        ShownFrame();
        // Remembers a pause seen in any shown frame, since the recorded one is over long before
        // the loop ends.
        pausedInReplay = pausedInReplay || game::PauseMenu::Get().paused();
        engine::ui::RectTransform* pause = FindRect("Pause Button");
        engine::ui::RectTransform* twice = FindRect("Button", "Speed Toggle");
        // Frames without both buttons have nothing to check. The count of checked frames keeps the
        // test from passing when the buttons were never there.
        if (!pause || !twice) continue;
        ++shownChecked;
        EXPECT_EQ(DrawnAlpha(pause->gameObject()), 0.f) << "frame " << replay::frame();
        EXPECT_EQ(DrawnAlpha(twice->gameObject()), 0.f) << "frame " << replay::frame();
        // One failure is enough; without this the same message could come again for thousands of
        // frames.
        if (HasFailure()) break;
    }
    EXPECT_GT(shownChecked, 0) << "the match's own buttons were there, unseen";
    EXPECT_TRUE(pausedInReplay) << "the recorded tap on pause paused the replayed match";
    EXPECT_TRUE(replay::matchedHash().value_or(false));
}

TEST_F(WatchAgain, AMatchReplaysAtTheChallengeItWasPlayedAtWhateverTheRunOrThePreferencesSay) {
    using game::Challenge;
    using game::ChallengeSetting;
    // Pinned before the match is played, since the record is expected to name the challenge it was
    // played at.
    ChallengeSetting::Pin(Challenge::Fierce);  // played with --challenge fierce
    const MatchRecord match = PlayMatch();
    EXPECT_EQ(match.challenge, "fierce");
    // Read back from disk, so the challenge has to survive being written and parsed, not only sit
    // in the record in memory.
    auto kept = MatchRecord::Load(replay::LastKeptPath());
    ASSERT_TRUE(kept) << kept.error();
    EXPECT_EQ(kept->challenge, "fierce") << "in the kept file";

    // Watched in a later run started with --challenge gentle, the preferences at standard.
    ChallengeSetting::Unload();
    ChallengeSetting::Pin(Challenge::Gentle);
    std::string why;
    // The pin is gentle at this point, so only the record's own word can make the replay play
    // fierce. Leaving must then put the pin back.
    ASSERT_TRUE(replay::Watch(*kept, &why)) << why;
    RunToEnd();
    EXPECT_TRUE(replay::matchedHash().value_or(false)) << "played at fierce, as it was";
    EXPECT_EQ(ChallengeSetting::InPlay(), Challenge::Fierce);
    replay::Leave();
    ShownFrame();
    EXPECT_EQ(ChallengeSetting::pin(), Challenge::Gentle) << "the run's own pin comes back";

    // A file kept before the challenge was recorded plays standard; a word this build does
    // not know is refused, named.
    MatchRecord older = *kept;
    older.challenge.clear();
    ASSERT_TRUE(replay::Watch(older, &why)) << why;
    // Standard here comes from the empty word in the record, as the run is still pinned to gentle.
    EXPECT_EQ(ChallengeSetting::Get(), Challenge::Standard);
    replay::Leave();
    MatchRecord odd = *kept;
    odd.challenge = "wild";
    EXPECT_FALSE(replay::Watch(odd, &why));
    EXPECT_NE(why.find("\"wild\""), std::string::npos) << why;
    // A refused record must not leave a replay open.
    EXPECT_FALSE(replay::Watching());
}

TEST_F(WatchAgain, TwiceThePaceIsTheSameMatchSooner) {
    const MatchRecord atOne = PlayMatch();
    // Replaces the bot and starts recording anew; the first match's record was copied above and
    // can still be compared.
    SetUp();  // a fresh install again, the same seeds
    engine::Preferences::SetInt(game::MatchPace::kPreference, 1);  // the HUD's 2x, held
    int shown = 0;
    while (!replay::LastRecord() && shown < 60 * 400) {
        ShownFrame();
        ++shown;
    }
    ASSERT_NE(replay::LastRecord(), nullptr);
    EXPECT_EQ(replay::LastRecord()->hash, atOne.hash) << "the same match";
    // Frames count simulation steps, not shown frames, so doubling the pace must leave the number
    // as it was.
    EXPECT_EQ(replay::LastRecord()->frames, atOne.frames);
    // For a match of 2400 frames this asks for fewer than 1800 shown frames. Two steps in each
    // would need 1200, and the rest is room for frames shown at a single step.
    EXPECT_LT(shown, atOne.frames * 3 / 4) << "in fewer shown frames";
}

TEST_F(WatchAgain, TheHudsTwoTimesShowsInTheMatchAndATapDoublesThePace) {
    bot->shoots = false;  // the thumb on the button is the test's
    engine::ui::RectTransform* button = nullptr;
    for (int i = 0; i < 60 * 60 && !game::framework::SA::IsGame(); ++i)
        ShownFrame();
    ASSERT_TRUE(game::framework::SA::IsGame());
    ShownFrame();
    button = FindRect("Button", "Speed Toggle");
    ASSERT_NE(button, nullptr) << "shown while the match runs";
    EXPECT_EQ(replay::PlanFrame(1).steps, 1);
    Tap(button);
    EXPECT_TRUE(game::MatchPace::doubled);
    // The tap must reach the stored preference as well as the running pace.
    EXPECT_EQ(engine::Preferences::GetInt(game::MatchPace::kPreference, 0), 1) << "held";
    EXPECT_EQ(replay::PlanFrame(1).steps, 2);
    Tap(button);
    EXPECT_FALSE(game::MatchPace::doubled);
    EXPECT_EQ(replay::PlanFrame(1).steps, 1);
}

TEST_F(WatchAgain, TwiceThePaceComesByItselfWhileOnlyUnitsWalkAndEndsAtAHit) {
    bot->shoots = false;
    for (int i = 0; i < 60 * 60 && !game::framework::SA::IsGame(); ++i)
        ShownFrame();
    ASSERT_TRUE(game::framework::SA::IsGame());
    auto* cm = game::CastlesManager::Find();
    ASSERT_NE(cm, nullptr);
    // Longer than the quiet second that the automatic pace waits for, so it is the archers and not
    // too short a wait that keeps it off.
    Simulate(1.5f);
    EXPECT_FALSE(game::MatchPace::automatic) << "archers stand on both castles";
    // Every castle archer leaves.
    for (auto* blocks : {&cm->playerCastleBlocks, &cm->enemyCastleBlocks})
        for (game::CastleBlock* b : *blocks)
            for (game::Player* p : b ? b->players : std::vector<game::Player*>{})
                if (p) p->gameObject().SetActive(false);
    Step(2);
    ASSERT_TRUE(game::MatchPace::automatic) << "nothing but walking: twice the pace";
    EXPECT_EQ(replay::PlanFrame(1).steps, 2);
    cm->SetPlayerHealth(-5.f);  // a hit on the player's castle
    Step();
    EXPECT_FALSE(game::MatchPace::automatic) << "a hit ends it";
    EXPECT_EQ(replay::PlanFrame(1).steps, 1);
    // Half a second is less than that quiet second, so the pace has to be single still.
    Simulate(0.5f);
    EXPECT_FALSE(game::MatchPace::automatic) << "not again before a quiet second";
}

// The game binary sits beside the tests folder of the build tree.
std::string RunGame(const std::string& args, int* code) {
    // Depends on the working directory being the tests folder.
    const std::string bin = (std::filesystem::current_path().parent_path() / "keepfall").string();
    // The quotes keep a path with spaces in one piece for the shell, and the error stream is
    // joined to the output so that refusals written to either can be searched.
    FILE* p = popen(("'" + bin + "' " + args + " 2>&1").c_str(), "r");
    std::string out;
    char buf[4096];
    // Reads to the end of the output before closing, so the game cannot stall on a full pipe. If
    // the pipe could not be opened, the loop is skipped.
    for (size_t n; p && (n = fread(buf, 1, sizeof buf, p)) > 0;)
        out.append(buf, n);
    // The caller gets the game's exit code only after a normal exit, and -1 otherwise, which no
    // expected code equals.
    const int status = p ? pclose(p) : -1;
    *code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

// Takes the plain test world, with no bot and no recording, because the game under test runs in
// its own process.
class ReplayOption : public TestWorld {};

TEST_F(ReplayOption, AnotherBuildsOrADamagedReplayIsRefusedBeforeAnyWindowOpens) {
    MatchRecord m;
    m.version = "0123abcd-other";
    m.frames = 10;
    m.screen = {540, 960};
    const std::string foreign = dataDir + "/foreign.replay", damaged = dataDir + "/cut.replay";
    ASSERT_TRUE(engine::WriteFileAtomic(foreign, m.Format()));
    m.version = game::framework::GameVersion();
    const std::string text = m.Format();
    // Carries this build's own version and loses its last 30 characters, so it can only be refused
    // for the damage and not for the version.
    ASSERT_TRUE(engine::WriteFileAtomic(damaged, text.substr(0, text.size() - 30)));
    // Let go of before the game starts as another process with its data folder under the same
    // directory.
    engine::DataFolder::Release();
    struct Case {
        // The arguments to run with, and a piece of the message that must appear. The last case
        // names a file that exists, so it is the mix of headless and replay that is refused.
        std::string args, says;
    } cases[] = {
        {"--replay '" + foreign + "'", "another version of the game (0123abcd-other"},
        {"--replay '" + damaged + "'", "it is damaged"},
        {"--replay '" + dataDir + "/none.replay'", "does not exist"},
        {"--headless --replay '" + foreign + "'", "shows a kept match in the window"},
    };
    for (const Case& c : cases) {
        int code = 0;
        const std::string out = RunGame(c.args + " --data-dir '" + dataDir + "/d'", &code);
        EXPECT_EQ(code, 2) << c.args << "\n" << out;
        EXPECT_NE(out.find(c.says), std::string::npos) << c.args << "\n" << out;
    }
}

}  // namespace
