/*
 * Checks the services around the game through recorders that stand between the game's calls and
 * the outside: analytics events, haptics and the social service, along with the helper functions
 * of SA. An analytics event goes through EventScript, which turns its parameters into text, logs
 * them when debug_ is on and hands them on to both the recorder and a JSON lines file. Much of
 * this state is static, so the tests set or reset it themselves. A recorder has to exist before
 * the calls it is meant to see.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/platform/Files.h"
#include "engine/services/Analytics.h"
#include "engine/services/Haptics.h"
#include "engine/services/Social.h"
#include "game/framework/EventScript.h"
#include "game/framework/SA.h"
#include "support/TestWorld.h"

using engine::services::AnalyticsKind;
using game::framework::EventParams;
using game::framework::EventScript;
using game::framework::SA;

namespace {

// Gives each test one EventScript, with its log lines switched on.
class Analytics : public TestWorld {
  protected:
    void SetUp() override {
        TestWorld::SetUp();
        // Static, so it is set for each test whatever the one before left in it.
        EventScript::debug_ = true;
        events = Make("Loader")->AddComponent<EventScript>();
    }
    EventScript* events = nullptr;
};

TEST_F(Analytics, LevelEventsCarryTheirParametersAsTextAndTheLevelTime) {
    engine::services::AnalyticsRecorder rec;
    engine::LogCapture log;
    events->LevelStart({{"level_number", 3}});
    EXPECT_TRUE(log.Contains("level_start\nlevel_number = 3\n"));
    // 2.5 seconds of play are reported as the whole number 2. If the 3 paused seconds counted, it
    // would be 5.
    Simulate(2.5f);
    engine::Time::timeScale = 0.f;  // the level time is playing time: a pause adds nothing
    Simulate(3.f);
    engine::Time::timeScale = 1.f;
    // The result decides the kind of event: false makes a failed level and is sent as the text
    // "False".
    events->LevelEnd({{"level_number", 3}, {"result", false}});
    events->CustomEvent("upgrade", {{"level_number", 3},
                                    {"upgradeType", std::string("castle")},
                                    {"upgradeLevel", 2},
                                    {"costs", 95}});
    ASSERT_EQ(rec.events.size(), 3u);
    EXPECT_EQ(rec.events[0].kind, AnalyticsKind::ProgressionStart);
    EXPECT_EQ(rec.events[0].level, "3");
    EXPECT_EQ(rec.events[1].kind, AnalyticsKind::ProgressionFailed);
    // The entries keep the caller's order, and the level time is added behind them.
    EXPECT_EQ(rec.events[1].data.entries(),
              (std::vector<std::pair<std::string, std::string>>{
                  {"level_number", "3"}, {"result", "False"}, {"level_time", "2"}}));
    EXPECT_EQ(EventScript::s, "False");
    EXPECT_TRUE(log.Contains("level_finish\nlevel_number = 3\nresult = False\nlevel_time = 2\n"));
    EXPECT_EQ(rec.events[2].kind, AnalyticsKind::Custom);
    EXPECT_EQ(rec.events[2].name, "upgrade");
    EXPECT_EQ(rec.events[2].data.Get("upgradeType"), "castle");
    EXPECT_EQ(rec.events[2].data.Get("costs"), "95");
    EXPECT_TRUE(log.Contains("upgrade\nlevel_number = 3\nupgradeType = castle\n"));

    // A "win" result counts as a completion too.
    events->LevelEnd({{"level_number", 4}, {"result", std::string("win")}});
    EXPECT_EQ(rec.events[3].kind, AnalyticsKind::ProgressionComplete);

    // The same events, one JSON line each, in the data folder.
    std::ifstream in(dataDir + "/analytics.jsonl");
    // One object per line, so each line parses on its own and the index follows the order of
    // sending.
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(nlohmann::json::parse(line));
    // One start, two ends and one custom event.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1]["event"], "progression_failed");
    EXPECT_EQ(lines[1]["level"], "3");
    // The data is a list of key and value objects, which keeps the order; the level time is third
    // here as well.
    EXPECT_EQ(lines[1]["data"][2]["key"], "level_time");
    EXPECT_EQ(lines[2]["name"], "upgrade");
}

TEST_F(Analytics, DebugSwitchOffWritesNoLogLines) {
    EventScript::debug_ = false;
    engine::LogCapture log;
    events->LevelStart({{"level_number", 1}});
    EXPECT_FALSE(log.Contains("level_start"));
    // The switch is static and outlives this fixture.
    EventScript::debug_ = true;
}

TEST_F(Analytics, ASecondEventScriptSwitchesItselfOff) {
    auto* second = Make("Other")->AddComponent<EventScript>();
    EXPECT_FALSE(second->enabled());
    // The first one stays the shared instance; a second that took over would leave the level time
    // with the wrong component.
    EXPECT_EQ(EventScript::eventScript.get(), events);
}

class Utilities : public TestWorld {};

TEST_F(Utilities, HsvColoursPathsTimersAndTheObsoleteCameraScale) {
    // Hue in degrees, the rest in percent: 120, 100, 100, 50 become 1/3, 1, 1 and 0.5, a full
    // green at half alpha.
    auto green = SA::HSVToRGB360(120, 100, 100, 50);
    EXPECT_NEAR(green.x, 0.f, 1e-6f);
    EXPECT_NEAR(green.y, 1.f, 1e-6f);
    EXPECT_NEAR(green.z, 0.f, 1e-6f);
    EXPECT_NEAR(green.w, 0.5f, 1e-6f);
    // All arguments run from 0 to 1. Hue 0.5 is cyan, so green and blue take the value 0.8, and
    // red is 0.8 * (1 - 0.5) = 0.4.
    auto c = SA::HSVToRGB(0.5f, 0.5f, 0.8f, 1.f);  // a pale cyan
    EXPECT_NEAR(c.x, 0.4f, 1e-5f);
    EXPECT_NEAR(c.y, 0.8f, 1e-5f);
    EXPECT_NEAR(c.z, 0.8f, 1e-5f);

    auto* a = Make("A");
    auto* b = Make("B", &a->transform());
    auto* cObj = Make("C", &b->transform());
    EXPECT_EQ(SA::GetHierachyPath(*cObj), "A/B/C");
    EXPECT_EQ(SA::GetHierachyPath(*a), "A");

    // An empty component, there only because a routine needs one to run on.
    struct Host : engine::Component {};
    auto* host = a->AddComponent<Host>();
    int ran = 0;
    engine::Time::timeScale = 0.f;  // real time goes on while the game is paused
    auto done = host->StartRoutine(SA::Timer(0.25f, [&] { ++ran; }));
    // A timer without a callback simply ends; calling the empty function would throw.
    auto empty = host->StartRoutine(SA::Timer(0.1f, nullptr));
    Simulate(0.2f);
    EXPECT_EQ(ran, 0);
    EXPECT_FALSE(empty.running());
    // 0.3 seconds in all, now past the 0.25 of the first timer.
    Simulate(0.1f);
    engine::Time::timeScale = 1.f;
    EXPECT_EQ(ran, 1);

    engine::LogCapture log;
    EXPECT_EQ(SA::CameraScale(), 1.f);
    EXPECT_TRUE(log.Contains("SA: Don't calculate camera position with SA.CameraScale()."));
}

// A device that accepts every pattern and notes it, so the test can tell what was played from what
// was only requested.
struct FakeDevice : engine::services::HapticsBackend {
    bool supported() const override { return true; }
    void Play(engine::services::HapticPattern p) override { played.push_back(p); }
    std::vector<engine::services::HapticPattern> played;
};

TEST_F(Utilities, HapticTypesMapOneToOneAndNonePlaysNothing) {
    SA::Reset();
    // Shared with the service: the test keeps its own reference and can read the list after the
    // backend is taken away.
    auto device = std::make_shared<FakeDevice>();
    engine::services::HapticsRecorder rec;
    SA::PlayHaptic(SA::HapticTypes::Warning);  // no device yet: recorded, not played
    engine::services::Haptics::SetBackend(device);
    for (int t = 0; t <= 9; ++t)
        SA::PlayHaptic(static_cast<SA::HapticTypes>(t));
    // A value outside the enum, which must turn into None and not into some pattern.
    SA::PlayHaptic(static_cast<SA::HapticTypes>(42));
    engine::services::Haptics::SetBackend(nullptr);
    // 1 without a device, 10 in the loop and the one out of range.
    ASSERT_EQ(rec.requests.size(), 12u);
    EXPECT_FALSE(rec.requests[0].played);
    // Of the ten types in the loop, None does not reach the device.
    ASSERT_EQ(device->played.size(), 9u);
    for (int t = 0; t < 9; ++t)
        EXPECT_EQ(static_cast<int>(device->played[t]), t);
    EXPECT_EQ(rec.requests[11].pattern, engine::services::HapticPattern::None);
    EXPECT_FALSE(rec.requests[11].played);
}

// The service is static and this test has no fixture, so it resets the service at both ends.
TEST(Social, InitialisesAndCountsActivations) {
    engine::services::Social::Reset();
    engine::LogCapture log;
    EXPECT_FALSE(engine::services::Social::ActivateApp());
    engine::services::Social::FailNextInit(true);
    // Starts as the opposite of what is expected, so that false proves that the callback ran.
    bool result = true;
    engine::services::Social::Init([&](bool ok) { result = ok; });
    EXPECT_FALSE(result);
    EXPECT_FALSE(engine::services::Social::IsInitialized());
    // The forced failure is used up by one attempt, and a failed start can be tried again.
    engine::services::Social::Init([&](bool ok) { result = ok; });
    EXPECT_TRUE(result);
    EXPECT_TRUE(engine::services::Social::ActivateApp());
    // The activation refused before the start is not counted.
    EXPECT_EQ(engine::services::Social::activationCount(), 1);
    engine::services::Social::Reset();
}

}  // namespace
