#pragma once

#include <functional>
#include <optional>
#include <string>
#include "engine/services/Haptics.h"

#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/routine/Routine.h"
#include "engine/services/Haptics.h"
#include "game/framework/SDKData.h"
#include "game/framework/SaveData.h"
#include "game/framework/SettingsData.h"
#include "game/framework/TextStyleData.h"

namespace game::framework {

class Initialize;

// The app template's class-wide services: settings and the app save record, the game flag,
// haptics, timers and small helpers.
class SA {
  public:
    // The app's names for the haptic patterns are the haptics layer's own.
    using HapticTypes = engine::services::HapticPattern;

    // The current app save record; LoadData always leaves one.
    static inline std::optional<framework::SaveData> SaveData;
    // The loader's Initialize that survives scene loads; null until the loader scene ran.
    static inline engine::Ref<Initialize> Init;
    // The app settings assets.
    static inline SettingsData Settings;
    static inline framework::SDKData SDKData;
    static inline framework::TextStyleData TextStyleData;
    // What SetFrameRate asks of the app loop, which paces its frames by them.
    static inline int targetFrameRate = -1;  // -1: the platform's default
    static inline int vSyncCount = 1;

    // The data folder followed by "/save.data" (follows the data folder, which tests change).
    static std::string savePath();

    // The settings, then the save record (when the settings allow saving).
    static void LoadAll();
    // The three settings assets; each is its defaults when absent or malformed.
    static void LoadSettings();
    // Vertical sync off, 60 frames a second.
    static void SetFrameRate();
    static void LoadData();
    // Writes the record (with what else the open transaction holds); false when it was not.
    static bool Save();
    // The current record, made new when there is none yet.
    static framework::SaveData& saveData();

    static bool IsGame();
    static void SetIsGame(bool value);
    static void StartGame(bool openPanel);
    static void EndGame(bool win, bool openPanel);
    // Told when a match has its result, before the end panel opens (a match's recorder).
    static inline std::function<void(bool win)> onMatchResult;

    // Loads the scene at the end of this frame, with no fade.
    static void LoadScene(int sceneIndex);
    // The next scene by build index, or the same one again when it is the last.
    static void LoadScene();
    // Fades to black, then loads the scene. The fade is the boot layer's; until it is set the
    // scene loads at once.
    static void ReloadScene(int sceneIndex);
    static inline std::function<void(std::function<void()> whenBlack)> fadeToBlack;

    static void PlayHaptic(HapticTypes type);
    // Waits `seconds` of real time, then runs `action` if there is one. Start it on a component.
    static engine::Routine Timer(float seconds, std::function<void()> action);
    // h, s, v and alpha in 0..1; returns r, g, b, a.
    static engine::Vector4 HSVToRGB(float h, float s, float v, float alpha);
    // h in degrees, s, v and alpha in percent.
    static engine::Vector4 HSVToRGB360(float h, float s, float v, float alpha);
    // "Root/Parent/Name".
    static std::string GetHierachyPath(const engine::GameObject& object);
    // Obsolete: the camera fitter does this; logs an error and returns 1.
    static float CameraScale();

    // Back to the state of a fresh start (tests).
    static void Reset();

  private:
    static inline bool isGame_ = false;
};

}  // namespace game::framework
