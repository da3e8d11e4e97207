#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace game::framework {

enum class LoadingType : int { directly = 0, async = 1 };
enum class LoadingStyle : int { black = 0, loadingScreen = 1 };

// The app settings asset ("SettingsData", assets/settings/SettingsData.json); a default
// instance when the asset is absent, and defaults with a logged message when it is malformed.
struct SettingsData {
    static constexpr const char* kAssetPath = "settings/SettingsData";

    // Nested, as the loader object also carries a component named OtherSettings.
    struct LoadSettings {
        bool loadSaveData = true;  // the app save record is read and written
        LoadingType loadingType = LoadingType::directly;
        LoadingStyle loadingStyle = LoadingStyle::loadingScreen;
    };
    struct OtherSettings {
        bool haptics = true;  // haptics allowed
        float fadeTime = 0.375f;
        float timeDistance = 0.5f;
        float imageFadeInTime = 0.25f;
    };

    LoadSettings loadSettings;
    OtherSettings otherSettings;

    static SettingsData Load(const std::string& assetPath = kAssetPath);
    static SettingsData FromJson(const nlohmann::json& doc, const std::string& file);
};

// The JSON object of an app settings asset, or nothing when the asset is absent (silently) or
// unusable (with a warning naming the file, what is wrong, and that `what` falls back to its
// defaults). Settings are logged and defaulted, not failed: a bad tuning file must never stop
// the game from starting.
std::optional<nlohmann::json> LoadSettingsAsset(const std::string& assetPath,
                                                const std::string& what);

}  // namespace game::framework
