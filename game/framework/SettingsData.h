#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace game::framework {

enum class LoadingType : int { directly = 0, async = 1 };
enum class LoadingStyle : int { black = 0, loadingScreen = 1 };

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

// The app settings asset ("SettingsData"); a default instance when the asset is absent.
struct SettingsData {
    static constexpr const char* kAssetPath = "SettingsData";
    LoadSettings loadSettings;
    OtherSettings otherSettings;

    static SettingsData Load(const std::string& assetPath = kAssetPath);
    static SettingsData FromJson(const nlohmann::json& doc, const std::string& file);
};

}  // namespace game::framework
