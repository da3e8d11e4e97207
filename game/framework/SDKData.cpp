/*
 * Turns the SDK settings asset into an SDKData: Load fetches the JSON object and FromJson copies
 * its fields over the struct's defaults.
 */
#include "game/framework/SDKData.h"

#include "engine/platform/Assets.h"
#include "game/framework/SettingsData.h"
#include "game/framework/SettingsReader.h"

namespace game::framework {

SDKData SDKData::Load(const std::string& assetPath) {
    auto doc = LoadSettingsAsset(assetPath, "SDK settings");
    // An empty doc means absent or unusable, which LoadSettingsAsset has already settled, so plain
    // defaults suffice.
    return doc ? FromJson(*doc, engine::Assets::FilePath(assetPath)) : SDKData{};
}

SDKData SDKData::FromJson(const nlohmann::json& doc, const std::string& file) {
    SDKData d;
    SettingsReader r(doc, file);
    r.Read("socialAppName", d.socialAppName);
    r.Read("socialAutoLogAppEvents", d.socialAutoLogAppEvents);
    r.Read("analyticsFileLog", d.analyticsFileLog);
    r.Finish();
    return d;
}

}  // namespace game::framework
