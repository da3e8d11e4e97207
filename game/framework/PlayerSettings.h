#pragma once

#include <functional>

#include "engine/core/Event.h"

namespace game::framework {

// What the player chose in the settings panel. Kept in prefs.json (keys "Settings.*"), so it
// lasts across launches; a damaged prefs.json gives the defaults (the preference store keeps
// the damaged file aside).
struct PlayerSettingsValues {
    bool soundOn = true;
    float soundVolume = 0.8f;  // 0..1
    bool musicOn = true;
    float musicVolume = 0.6f;  // 0..1
    bool vibrationOn = true;
    // Graphics: high (all effects) or low; unsaved, the device's default
    // (engine::RenderQuality::deviceDefault).
    bool highQuality = true;
    bool leftHanded = false;  // ability buttons and HUD corners mirrored
    bool fullScreen = false;  // desktops only

    bool operator==(const PlayerSettingsValues&) const = default;
};

class PlayerSettings {
  public:
    using Values = PlayerSettingsValues;

    // The settings in force; read from prefs.json on first use.
    static const Values& Get();
    // Stores `values` in prefs.json, applies them at once and tells the listeners.
    static void Set(const Values& values);
    // Hands the settings to the engine: sound levels, vibration, graphics quality, full screen.
    // The game scene calls it when it comes up, so a new run starts with them.
    static void Apply();
    // Forgets what is in memory; the next Get reads prefs.json again (a restart, tests).
    static void Unload();
    // Joins the change notice. Handlers run after Set applied the new settings.
    [[nodiscard]] static engine::Connection OnChanged(std::function<void()> handler);
};

}  // namespace game::framework
