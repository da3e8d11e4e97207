/*
 * Holds the player's choices in one copy in memory, backed by the preference store. The first Get
 * fills that copy, putting a default in place of each missing or invalid value, and later calls
 * return it as it stands. Set replaces the copy, writes the preferences, hands the values to the
 * engine and only then tells the listeners, so a handler finds the engine already changed.
 */
#include "game/framework/PlayerSettings.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/base/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Screen.h"
#include "engine/render/Quality.h"
#include "engine/services/Haptics.h"

namespace game::framework {

namespace {

using engine::Preferences;

struct State {
    bool loaded = false;
    PlayerSettingsValues values;
    engine::Event<> changed;
};
// Built on the first call, so it is ready whatever order static objects in other files start in.
State& S() {
    static State s;
    return s;
}

constexpr const char* kSoundOn = "Settings.SoundOn";
constexpr const char* kSoundVolume = "Settings.SoundVolume";
constexpr const char* kMusicOn = "Settings.MusicOn";
constexpr const char* kMusicVolume = "Settings.MusicVolume";
constexpr const char* kVibration = "Settings.Vibration";
constexpr const char* kQuality = "Settings.Quality";  // "low" or "high"
constexpr const char* kLeftHanded = "Settings.LeftHanded";
constexpr const char* kFullScreen = "Settings.FullScreen";

void Complain(const char* key, const std::string& what) {
    engine::Log::Warning(std::string("settings: \"") + key + "\" in " + Preferences::filePath() +
                         " " + what + "; using the default");
}

// A switch stored as 0 or 1; anything else is reported and the default kept.
bool ReadSwitch(const char* key, bool fallback) {
    if (!Preferences::HasKey(key)) return fallback;
    // The fallback of -1 can't pass for a switch value, so if the store hands it back the key is
    // reported instead of being read as off.
    const int v = Preferences::GetInt(key, -1);
    if (v == 0 || v == 1) return v == 1;
    Complain(key, "is not 0 or 1");
    return fallback;
}

float ReadVolume(const char* key, float fallback) {
    if (!Preferences::HasKey(key)) return fallback;
    // NAN fails both comparisons below, so it is reported just like a number out of range. A
    // stored 1.5 is not clamped: it gives way to the default.
    const float v = Preferences::GetFloat(key, NAN);
    if (v >= 0.f && v <= 1.f) return v;
    Complain(key, "is not a volume from 0 to 1");
    return fallback;
}

PlayerSettingsValues Read() {
    PlayerSettingsValues d;
    d.highQuality = engine::RenderQuality::deviceDefault == engine::Quality::High;
    PlayerSettingsValues v = d;
    v.soundOn = ReadSwitch(kSoundOn, d.soundOn);
    v.soundVolume = ReadVolume(kSoundVolume, d.soundVolume);
    v.musicOn = ReadSwitch(kMusicOn, d.musicOn);
    v.musicVolume = ReadVolume(kMusicVolume, d.musicVolume);
    v.vibrationOn = ReadSwitch(kVibration, d.vibrationOn);
    v.highQuality = d.highQuality;
    if (Preferences::HasKey(kQuality)) {
        const std::string q = Preferences::GetString(kQuality);
        if (q == "low" || q == "high")
            v.highQuality = q == "high";
        else
            Complain(kQuality, "is not \"low\" or \"high\"");
    }
    v.leftHanded = ReadSwitch(kLeftHanded, d.leftHanded);
    v.fullScreen = ReadSwitch(kFullScreen, d.fullScreen);
    return v;
}

}  // namespace

const PlayerSettingsValues& PlayerSettings::Get() {
    State& s = S();
    if (!s.loaded) {
        s.values = Read();
        s.loaded = true;
    }
    return s.values;
}

void PlayerSettings::Set(const Values& values) {
    Values v = values;
    // ReadVolume rejects anything outside 0 to 1, so a volume of 1.2 is stored as 1; unclamped, it
    // would fall back to the default at the next launch.
    v.soundVolume = std::clamp(v.soundVolume, 0.f, 1.f);
    v.musicVolume = std::clamp(v.musicVolume, 0.f, 1.f);
    S().values = v;
    // Must come before Apply, whose Get would otherwise read the store again over these values.
    S().loaded = true;
    Preferences::SetInt(kSoundOn, v.soundOn);
    Preferences::SetFloat(kSoundVolume, v.soundVolume);
    Preferences::SetInt(kMusicOn, v.musicOn);
    Preferences::SetFloat(kMusicVolume, v.musicVolume);
    Preferences::SetInt(kVibration, v.vibrationOn);
    Preferences::SetString(kQuality, v.highQuality ? "high" : "low");
    Preferences::SetInt(kLeftHanded, v.leftHanded);
    Preferences::SetInt(kFullScreen, v.fullScreen);
    Apply();
    S().changed.Invoke();
}

void PlayerSettings::Apply() {
    const Values& v = Get();
    // With no audio system running the levels are skipped, and reach it only through a later
    // Apply.
    if (auto* audio = engine::audio::AudioSystem::current())
        audio->SetMix({v.soundOn, v.soundVolume, v.musicOn, v.musicVolume});
    engine::services::Haptics::SetEnabled(v.vibrationOn);
    engine::RenderQuality::Choose(v.highQuality ? engine::Quality::High : engine::Quality::Low);
    // Where full screen can't be switched the choice is still kept in the preferences, just not
    // acted on.
    if (engine::Screen::canFullScreen) engine::Screen::fullScreen = v.fullScreen;
}

void PlayerSettings::Unload() {
    S().loaded = false;
    // Only the values go; the listeners stay connected.
    S().values = {};
}

engine::Connection PlayerSettings::OnChanged(std::function<void()> handler) {
    return S().changed.Connect(std::move(handler));
}

}  // namespace game::framework
