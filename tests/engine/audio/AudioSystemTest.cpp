/*
 * Plays cues and music on an audio system that has no device and checks what its recorder noted:
 * starts, stops, gain and pan. Start builds a new world, gives its audio system a table made in
 * code and fetches the recorder. Configure is static and is called before Start, so that the
 * system built next runs with those settings. Sounds end and fades move only as the tests simulate
 * time.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullOutput.h"
#include "engine/base/Log.h"
#include "engine/render/Camera.h"
#include "support/TestWorld.h"

namespace {

using namespace engine::audio;

class CuePlayer : public TestWorld {
  protected:
    void SetUp() override {
        TestWorld::SetUp();
        Start();
    }
    // A fresh system with a cue "thud" (0.3 s, two voices), "tap" (at most every 0.1 s), a
    // stinger "win" (0.5 s, ducks the music) and a music loop "loop".
    void Start() {
        // The old world is destroyed before the new one is built, so the two do not exist side by
        // side. This leaves audio and rec dangling until they are set again below.
        world.reset();
        world = std::make_unique<engine::World>();
        audio = world->AddSystem<AudioSystem>();
        SoundTable t;
        CueDef thud;
        thud.name = "thud";
        thud.synth.attack = 0.f;
        thud.synth.sustain = 0.1f;
        thud.synth.decay = 0.2f;
        thud.maxVoices = 2;
        CueDef tap = thud;
        tap.name = "tap";
        // Raised from the copied 2, so that only the minimum interval can refuse a tap in these
        // tests.
        tap.maxVoices = 8;
        tap.minInterval = 0.1f;
        CueDef win = thud;
        win.name = "win";
        win.synth.sustain = 0.3f;
        win.ducksMusic = true;
        t.cues = {thud, tap, win};
        MusicDef loop;
        loop.name = "loop";
        loop.gain = 0.5f;
        t.music = {loop};
        t.referenceDistance = 12.f;
        t.duckLevel = 0.3f;
        audio->SetTable(std::move(t));
        rec = audio->recorder();
        // A failed ASSERT returns from Start only; the calling test would go on with a null
        // recorder.
        ASSERT_NE(rec, nullptr) << "a world without a device records";
    }
    AudioSystem* audio = nullptr;
    NullOutput* rec = nullptr;
};

TEST_F(CuePlayer, AVoiceLimitKeepsTheLoudestAndAMinimumIntervalDropsRepeats) {
    EXPECT_TRUE(audio->Play("thud", nullptr, 0.5f));
    EXPECT_TRUE(audio->Play("thud", nullptr, 0.6f));
    EXPECT_FALSE(audio->Play("thud", nullptr, 0.4f)) << "quieter than both voices sounding";
    EXPECT_EQ(audio->Voices("thud"), 2);
    // A changed id shows that a voice was cut. The recorder counts three starts (0.5, 0.6 and 0.9)
    // while two voices sound; the refused 0.4 is not among them.
    const uint32_t stopBefore = rec->lastStopped();
    EXPECT_TRUE(audio->Play("thud", nullptr, 0.9f)) << "louder: takes the quietest voice";
    EXPECT_NE(rec->lastStopped(), stopBefore);
    EXPECT_EQ(audio->Voices("thud"), 2);
    EXPECT_EQ(rec->Count("thud"), 3);
    Simulate(0.4f);  // every voice has rung out
    EXPECT_EQ(audio->Voices("thud"), 0);
    EXPECT_TRUE(audio->Play("thud", nullptr, 0.1f));

    EXPECT_TRUE(audio->Play("tap"));
    EXPECT_FALSE(audio->Play("tap"));
    // Past the 0.1 s interval but short of the cue's 0.3 s length, so the first tap is still
    // sounding when the next is accepted.
    Simulate(0.12f);
    EXPECT_TRUE(audio->Play("tap"));
    EXPECT_EQ(rec->Count("tap"), 2);
}

TEST_F(CuePlayer, LevelsFollowTheMixAndMute) {
    engine::LogCapture log;
    EXPECT_FALSE(audio->Play("nothing"));
    EXPECT_FALSE(audio->Play("nothing"));
    EXPECT_EQ(log.Count("no cue \"nothing\""), 1) << "an unknown cue is reported once";

    // As used in these tests, the values are sounds on, sound level, music on and music level.
    audio->SetMix({true, 0.5f, true, 1.f});
    ASSERT_TRUE(audio->Play("thud"));
    EXPECT_FLOAT_EQ(rec->played().back().gain, 0.5f);
    audio->SetMix({false, 1.f, true, 1.f});
    EXPECT_FALSE(audio->Play("thud", nullptr, 2.f));
    EXPECT_EQ(rec->Count("thud"), 1);

    AudioSystem::Configure({false, true, ""});  // --mute
    Start();
    EXPECT_FALSE(audio->Play("thud"));
    audio->PlayMusic("loop");
    EXPECT_TRUE(rec->played().empty());
}

TEST_F(CuePlayer, PanFollowsScreenXAndLevelFallsWithDistance) {
    auto* cam = Make("Camera")->AddComponent<engine::Camera>();
    cam->gameObject().tag = "MainCamera";
    Step();
    auto play = [&](engine::Vector3 at) {
        // Longer than the cue's 0.3 s, so the voice limit does not affect the next play.
        Simulate(0.5f);
        EXPECT_TRUE(audio->Play("thud", &at));
        // The lambda returns a copy, so the entry stays valid when later plays add to the list.
        return rec->played().back();
    };
    EXPECT_GT(play({6.f, 0.f, 10.f}).pan, 0.2f);
    EXPECT_LT(play({-6.f, 0.f, 10.f}).pan, -0.2f);
    EXPECT_NEAR(play({0.f, 0.f, 10.f}).pan, 0.f, 1e-3f);
    EXPECT_FLOAT_EQ(play({0.f, 0.f, 10.f}).gain, 1.f) << "inside the reference distance";
    const float far = play({0.f, 0.f, 60.f}).gain;
    EXPECT_LT(far, 0.5f);
    EXPECT_GT(far, 0.f);
    EXPECT_LT(play({0.f, 0.f, 120.f}).gain, far);
}

TEST_F(CuePlayer, MusicFadesInDipsUnderAStingerAndStopsWhenSwitchedOff) {
    audio->PlayMusic("loop");
    ASSERT_EQ(rec->Count("loop"), 1);
    EXPECT_TRUE(rec->played().back().loop);
    Simulate(1.f);
    EXPECT_FLOAT_EQ(audio->musicLevel(), 0.5f);
    audio->PlayMusic("loop");
    EXPECT_EQ(rec->Count("loop"), 1) << "the same music again goes on playing";

    ASSERT_TRUE(audio->Play("win"));
    // Now 0.3 s into the 0.5 s stinger, with the dip complete: gain 0.5 times duck level 0.3 gives
    // 0.15.
    Simulate(0.3f);
    EXPECT_NEAR(audio->musicLevel(), 0.5f * 0.3f, 1e-4f);
    Simulate(1.f);
    EXPECT_FLOAT_EQ(audio->musicLevel(), 0.5f) << "back up once the stinger is over";

    audio->SetMix({true, 1.f, false, 1.f});
    // Read without a step in between: switching music off takes effect at once, with no fade out.
    EXPECT_EQ(audio->musicLevel(), 0.f);
    audio->SetMix({true, 1.f, true, 0.5f});
    EXPECT_EQ(rec->Count("loop"), 2) << "switched on again, it starts again";
    Simulate(1.f);
    // The loop's own gain of 0.5 times the music level of 0.5.
    EXPECT_FLOAT_EQ(audio->musicLevel(), 0.25f);
}

TEST_F(CuePlayer, TheAudioLogHasALinePerCuePlayed) {
    const std::string path = dataDir + "-audio.log";
    AudioSystem::Configure({false, false, path});
    Start();
    Simulate(0.5f);
    audio->Play("thud", nullptr, 0.5f);
    audio->Play("thud", nullptr, 0.1f);  // the second voice
    audio->Play("nothing");
    world->Quit();
    // The world is destroyed before the log is read, so the system no longer holds the file. The
    // unknown cue must add no line, which leaves two.
    world.reset();
    std::ifstream in(path);
    std::string line;
    std::vector<std::string> lines;
    while (std::getline(in, line))
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 2u);
    std::istringstream first(lines[0]);
    float t = 0.f, gain = 0.f;
    std::string cue;
    first >> t >> cue >> gain;
    EXPECT_NEAR(t, 0.5f, 0.02f);
    EXPECT_EQ(cue, "thud");
    EXPECT_FLOAT_EQ(gain, 0.5f);
    std::remove(path.c_str());
}

}  // namespace
