#include "game/framework/SettingsData.h"

#include "engine/platform/Assets.h"
#include "engine/platform/Log.h"
#include "game/core/SettingsReader.h"

namespace game::framework {

SettingsData SettingsData::Load(const std::string& assetPath) {
    if (!engine::Assets::Exists(assetPath)) return SettingsData{};
    auto doc = engine::Assets::LoadJson(assetPath);
    if (!doc) {
        engine::Log::Warning("SA: " + doc.error() + "; using the default app settings");
        return SettingsData{};
    }
    return FromJson(doc.value(), engine::Assets::FilePath(assetPath));
}

SettingsData SettingsData::FromJson(const nlohmann::json& doc, const std::string& file) {
    SettingsData s;
    if (!doc.is_object()) {
        engine::Log::Warning(file + ": the app settings should be a JSON object; using defaults");
        return s;
    }
    if (doc.contains("loadSettings")) {
        SettingsReader r(doc["loadSettings"], file + " loadSettings");
        r.Read("loadSaveData", s.loadSettings.loadSaveData);
        int type = static_cast<int>(s.loadSettings.loadingType);
        int style = static_cast<int>(s.loadSettings.loadingStyle);
        r.Read("loadingType", type);
        r.Read("loadingStyle", style);
        if (type == 0 || type == 1) s.loadSettings.loadingType = static_cast<LoadingType>(type);
        if (style == 0 || style == 1)
            s.loadSettings.loadingStyle = static_cast<LoadingStyle>(style);
        r.Finish();
    }
    if (doc.contains("otherSettings")) {
        SettingsReader r(doc["otherSettings"], file + " otherSettings");
        r.Read("haptics", s.otherSettings.haptics);
        r.Read("fadeTime", s.otherSettings.fadeTime);
        r.Read("timeDistance", s.otherSettings.timeDistance);
        r.Read("imageFadeInTime", s.otherSettings.imageFadeInTime);
        r.Finish();
    }
    return s;
}

}  // namespace game::framework
