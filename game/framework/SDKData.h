#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace game::framework {

// The publisher kit's configuration ("SDKData", assets/settings/SDKData.json): what the social
// and analytics layers of a device build are set up with. The game itself reads none of it.
struct SDKData {
    static constexpr const char* kAssetPath = "settings/SDKData";
    std::string socialAppName = "Keepfall";
    bool socialAutoLogAppEvents = true;
    bool analyticsFileLog = true;

    // Defaults when the asset is absent; defaults with a logged message when it is malformed.
    static SDKData Load(const std::string& assetPath = kAssetPath);
    static SDKData FromJson(const nlohmann::json& doc, const std::string& file);
};

}  // namespace game::framework
