#include "game/framework/SDKData.h"

#include "game/core/SettingsReader.h"
#include "game/framework/SettingsData.h"

namespace game::framework {

SDKData SDKData::Load(const std::string& assetPath) {
    std::string file;
    auto doc = LoadSettingsAsset(assetPath, "SDK settings", &file);
    return doc ? FromJson(*doc, file) : SDKData{};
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
