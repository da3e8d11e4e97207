/*
 * Connects the settings panel's controls to PlayerSettings, which holds the values; the panel
 * keeps no copy. Each control edits a copy through Change and sets it back. No control redraws the
 * panel itself: Refresh runs on enabling and whenever the OnChanged subscription calls it.
 */
#include "game/framework/SettingsPanel.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/framework/PlayerSettings.h"

namespace game::framework {

namespace {

using Values = PlayerSettingsValues;

template <class F>
void Change(F&& change) {
    // Works on a copy of the whole set, so the settings that `change` does not touch go back as
    // they were.
    Values v = PlayerSettings::Get();
    change(v);
    PlayerSettings::Set(v);
}

// From 0.3, a step of +1 rounds to 3, adds 1 and gives 0.4. From 1, it gives 11 steps, or 1.1,
// which is clamped to 1.
float Step(float volume, int direction) {
    // On a grid of steps, so ten presses always reach full or silence exactly.
    const float steps =
        std::round(volume / SettingsPanel::kVolumeStep) + static_cast<float>(direction);
    return std::fmin(1.f, std::fmax(0.f, steps * SettingsPanel::kVolumeStep));
}

void SetText(engine::ui::Text* t, const char* s) {
    if (t) t->text = s;
}

}  // namespace

void SettingsPanel::OnEnable() {
    // Full screen may change by F11 while the panel is open.
    changed_ = PlayerSettings::OnChanged([this] { Refresh(); });
    Refresh();
}

void SettingsPanel::OnDisable() {
    // The subscription's callback captures this panel, so it is dropped while the panel is
    // disabled; OnEnable makes a new one.
    changed_.Reset();
}

void SettingsPanel::ToggleSound() {
    Change([](Values& v) { v.soundOn = !v.soundOn; });
}
void SettingsPanel::StepSoundVolume(int direction) {
    Change([direction](Values& v) {
        v.soundVolume = Step(v.soundVolume, direction);
        // Stepping also sets the switch: reaching 0 turns sound off, and a press up from a muted
        // 0.5 gives 0.6 with sound on.
        v.soundOn = v.soundVolume > 0.f;
    });
}
void SettingsPanel::ToggleMusic() {
    Change([](Values& v) { v.musicOn = !v.musicOn; });
}
void SettingsPanel::StepMusicVolume(int direction) {
    Change([direction](Values& v) {
        v.musicVolume = Step(v.musicVolume, direction);
        v.musicOn = v.musicVolume > 0.f;
    });
}
void SettingsPanel::ToggleVibration() {
    Change([](Values& v) { v.vibrationOn = !v.vibrationOn; });
}
void SettingsPanel::ToggleQuality() {
    Change([](Values& v) { v.highQuality = !v.highQuality; });
}
void SettingsPanel::ToggleLeftHanded() {
    Change([](Values& v) { v.leftHanded = !v.leftHanded; });
}
void SettingsPanel::ToggleFullScreen() {
    if (!engine::Screen::canFullScreen) return;
    Change([](Values& v) { v.fullScreen = !v.fullScreen; });
}

void SettingsPanel::Refresh() {
    const Values& v = PlayerSettings::Get();
    SetText(sound_T, v.soundOn ? "ON" : "OFF");
    SetText(music_T, v.musicOn ? "ON" : "OFF");
    SetText(vibration_T, v.vibrationOn ? "ON" : "OFF");
    SetText(quality_T, v.highQuality ? "HIGH" : "LOW");
    SetText(leftHanded_T, v.leftHanded ? "ON" : "OFF");
    SetText(fullScreen_T, v.fullScreen ? "ON" : "OFF");
    // A muted bar is drawn empty while the stored volume stays, so switching back on shows the old
    // level.
    if (soundVolume_I) soundVolume_I->fillAmount = v.soundOn ? v.soundVolume : 0.f;
    if (musicVolume_I) musicVolume_I->fillAmount = v.musicOn ? v.musicVolume : 0.f;
    if (fullScreenRow) fullScreenRow->SetActive(engine::Screen::canFullScreen);
}

}  // namespace game::framework
