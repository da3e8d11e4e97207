/*
 * Follows the player's choices from Set() into prefs.json, through a new launch, and out to sound,
 * vibration, graphics and the side of the HUD. The values stay in memory once read, so the tests
 * call Relaunch() to have the file read again, and WritePrefs() puts a text of their own there
 * first. A damaged file has to give the defaults as a whole, a wrong value only for its own key.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/AudioSystem.h"
#include "engine/base/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Quality.h"
#include "engine/services/Haptics.h"
#include "engine/ui/RectTransform.h"
#include "game/framework/PlayerSettings.h"
#include "game/framework/SettingsPanel.h"
#include "game/hud/HandedSide.h"
#include "support/TestWorld.h"

using game::framework::PlayerSettings;
using game::framework::PlayerSettingsValues;

namespace {

// Counts the requests that get as far as the device. It reports itself as supported, so a count of
// 0 cannot come from a lack of support.
struct CountingDevice : engine::services::HapticsBackend {
    int plays = 0;
    bool supported() const override { return true; }
    void Play(engine::services::HapticPattern) override { ++plays; }
};

class Settings : public TestWorld {
  protected:
    void SetUp() override {
        TestWorld::SetUp();
        // WritePrefs() writes with a plain ofstream, which makes no folders and fails silently
        // without one.
        std::filesystem::create_directories(dataDir);
    }
    void TearDown() override {
        // The backend is shared by the process, so the device of this test must not stay for the
        // next.
        engine::services::Haptics::SetBackend(nullptr);
        TestWorld::TearDown();
    }
    // A new launch: nothing in memory, everything from prefs.json.
    void Relaunch() {
        // Both layers have to go: values still held by Preferences would otherwise be read again
        // in place of the file.
        engine::Preferences::Unload();
        PlayerSettings::Unload();
    }
    void WritePrefs(const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is written before
        // the next read.
        std::ofstream(engine::Preferences::filePath()) << text;
        Relaunch();
    }
};

TEST_F(Settings, ChoicesAreKeptAcrossLaunches) {
    EXPECT_EQ(PlayerSettings::Get(), PlayerSettingsValues{}) << "a first launch has the defaults";
    PlayerSettingsValues v;
    v.soundOn = false;
    v.soundVolume = 0.3f;
    v.musicOn = true;
    v.musicVolume = 0.1f;
    v.vibrationOn = false;
    v.highQuality = false;
    v.leftHanded = true;
    v.fullScreen = true;
    PlayerSettings::Set(v);
    Relaunch();
    EXPECT_EQ(PlayerSettings::Get(), v);
    auto text = engine::ReadFileText(engine::Preferences::filePath());
    ASSERT_TRUE(text);
    // The file holds quality as a word, not as the bool that PlayerSettingsValues has.
    EXPECT_NE(text->find("\"Settings.Quality\": \"low\""), std::string::npos) << *text;
}

TEST_F(Settings, ADamagedFileGivesTheDefaultsAndIsKeptAside) {
    // The closing brace is missing, so the text is not JSON, however readable its pairs are.
    const std::string damaged = "{\"Settings.SoundOn\": 0, \"LastLevel\": 7";
    engine::LogCapture log;
    WritePrefs(damaged);
    EXPECT_EQ(PlayerSettings::Get(), PlayerSettingsValues{});
    EXPECT_TRUE(log.Contains("prefs.json\" is malformed"));
    auto kept = engine::ReadFileText(engine::Preferences::filePath() + ".damaged");
    ASSERT_TRUE(kept) << "the damaged file is kept";
    EXPECT_EQ(*kept, damaged);

    // Values that are there but wrong: each is named, the rest is read.
    log.lines.clear();
    // 7 lies outside the 0 to 1 of a volume, "ultra" is not a known quality, and "yes" is not an
    // accepted value for the hand. Only 0.25 can be used.
    WritePrefs(R"({"Settings.SoundVolume": 7, "Settings.Quality": "ultra",
                   "Settings.LeftHanded": "yes", "Settings.MusicVolume": 0.25})");
    const PlayerSettingsValues& v = PlayerSettings::Get();
    EXPECT_EQ(v.soundVolume, PlayerSettingsValues{}.soundVolume);
    EXPECT_TRUE(v.highQuality);
    EXPECT_FALSE(v.leftHanded);
    EXPECT_FLOAT_EQ(v.musicVolume, 0.25f);
    for (const char* key : {"Settings.SoundVolume", "Settings.Quality", "Settings.LeftHanded"})
        EXPECT_TRUE(log.Contains(key)) << key;
}

TEST_F(Settings, ApplyingReachesSoundVibrationAndGraphics) {
    auto device = std::make_shared<CountingDevice>();
    engine::services::Haptics::SetBackend(device);
    auto* audio = world->AddSystem<engine::audio::AudioSystem>();
    PlayerSettingsValues v;
    v.vibrationOn = false;
    v.highQuality = false;
    v.musicVolume = 0.2f;
    v.soundOn = false;
    PlayerSettings::Set(v);
    // The recorder notes a request even when it is not played, which tells a refused one from one
    // that was never made.
    engine::services::HapticsRecorder rec;
    engine::services::Haptics::Play(engine::services::HapticPattern::LightImpact);
    EXPECT_EQ(device->plays, 0) << "vibration off: the device is never asked";
    ASSERT_EQ(rec.requests.size(), 1u);
    EXPECT_FALSE(rec.requests[0].played);
    // Set() alone has to bring the new values this far; there is no call to Apply() in between.
    EXPECT_EQ(engine::RenderQuality::current, engine::Quality::Low);
    EXPECT_FALSE(audio->mix().effectsOn);
    EXPECT_FLOAT_EQ(audio->mix().musicVolume, 0.2f);

    v.vibrationOn = true;
    PlayerSettings::Set(v);
    engine::services::Haptics::Play(engine::services::HapticPattern::LightImpact);
    EXPECT_EQ(device->plays, 1);
}

TEST_F(Settings, ThePanelStepsVolumesOnAGridAndTheHudFollowsTheHand) {
    auto* panel = Make("Settings Panel")->AddComponent<game::framework::SettingsPanel>();
    for (int i = 0; i < 5; ++i)
        panel->StepSoundVolume(+1);
    EXPECT_FLOAT_EQ(PlayerSettings::Get().soundVolume, 1.f);
    // A step is 0.1, so twelve go 0.2 further down than the full range and show that the volume
    // stops at 0.
    for (int i = 0; i < 12; ++i)
        panel->StepSoundVolume(-1);
    EXPECT_FLOAT_EQ(PlayerSettings::Get().soundVolume, 0.f);
    EXPECT_FALSE(PlayerSettings::Get().soundOn) << "turned all the way down is off";
    panel->StepSoundVolume(+1);
    // The step up from 0 turns the sound on again by itself, the reverse of the switch-off at the
    // bottom.
    EXPECT_TRUE(PlayerSettings::Get().soundOn);
    EXPECT_NEAR(PlayerSettings::Get().soundVolume, 0.1f, 1e-6f);

    // A counter in the top left corner, 18 units in, moves to the top right for a left hand.
    auto* rect = Make("Level Pill")->AddComponent<engine::ui::RectTransform>();
    rect->Place({0.f, 1.f}, {18.f, -116.f}, {252.f, 76.f});
    rect->gameObject().AddComponent<game::HandedSide>();
    Step();
    EXPECT_EQ(rect->anchorMin, engine::Vector2(0.f, 1.f));
    // No frame is stepped before the checks, so the counter has to move within this call.
    panel->ToggleLeftHanded();
    EXPECT_EQ(rect->anchorMin, engine::Vector2(1.f, 1.f));
    EXPECT_EQ(rect->pivot, engine::Vector2(1.f, 1.f));
    // Mirroring takes the anchor from x = 0 to x = 1 and turns the sign of the x offset, 18 to
    // -18, while y stays at -116.
    EXPECT_EQ(rect->anchoredPosition, engine::Vector2(-18.f, -116.f));
    panel->ToggleLeftHanded();
    // The second toggle gives back the starting numbers exactly, so changing hands often does not
    // make the counter drift.
    EXPECT_EQ(rect->anchoredPosition, engine::Vector2(18.f, -116.f));
    EXPECT_EQ(rect->anchorMax, engine::Vector2(0.f, 1.f));
}

}  // namespace

// A device that cannot afford high graphics starts a player who has not chosen on low; one
// who chose keeps the choice, either way.
TEST_F(Settings, TheDevicesDefaultQualityHoldsUntilThePlayerChooses) {
    // Set before Relaunch(), because the device's default comes in when the settings are read
    // again.
    engine::RenderQuality::deviceDefault = engine::Quality::Low;
    Relaunch();
    EXPECT_FALSE(PlayerSettings::Get().highQuality);
    // Nothing was passed to Set() here, so Apply() has to carry the default to the renderer.
    PlayerSettings::Apply();
    EXPECT_EQ(engine::RenderQuality::current, engine::Quality::Low);
    WritePrefs(R"({"Settings.Quality": "high"})");
    EXPECT_TRUE(PlayerSettings::Get().highQuality);
    // A value that cannot be read is named, and the device's default stands.
    engine::LogCapture log;
    WritePrefs(R"({"Settings.Quality": "ultra"})");
    EXPECT_FALSE(PlayerSettings::Get().highQuality);
    EXPECT_TRUE(log.Contains("Settings.Quality"));
    // The file still says "ultra", and the result follows the device from low to high, so the
    // unreadable value was not turned into a stored choice. This also leaves the shared default at
    // high for later tests.
    engine::RenderQuality::deviceDefault = engine::Quality::High;
    Relaunch();
    EXPECT_TRUE(PlayerSettings::Get().highQuality);
}
