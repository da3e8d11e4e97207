#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/routine/Routine.h"
#include "game/framework/SaveData.h"
#include "game/framework/SettingsData.h"

namespace game::framework {

// The app template's class-wide services: settings and the app save record, the game flag,
// haptics, timers and small helpers.
class SA {
  public:
    enum class HapticTypes : int {
        Selection = 0,
        Success = 1,
        Warning = 2,
        Failure = 3,
        LightImpact = 4,
        MediumImpact = 5,
        HeavyImpact = 6,
        RigidImpact = 7,
        SoftImpact = 8,
        None = 9,
    };

    // The current app save record; LoadData always leaves one.
    static inline std::optional<framework::SaveData> SaveData;
    // The app settings asset.
    static inline SettingsData Settings;

    // The data folder followed by "/save.data" (follows the data folder, which tests change).
    static std::string savePath();

    // The settings, then the save record (when the settings allow saving).
    static void LoadAll();
    static void LoadSettings();
    static void LoadData();
    static void Save();
    // The current record, made new when there is none yet.
    static framework::SaveData& saveData();

    static bool IsGame();
    static void SetIsGame(bool value);
    static void StartGame(bool openPanel);
    static void EndGame(bool win, bool openPanel);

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
