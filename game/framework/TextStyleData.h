#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace game::framework {

// Shared text styles of the app template ("TextStyleData", assets/settings/TextStyleData.json),
// indexed by TextScript.index. The screens are styled in code; nothing reads these at run time.
struct TextStyleData {
    static constexpr const char* kAssetPath = "settings/TextStyleData";
    struct Style {
        std::string name;
        float fontSize = 40.f;
        std::string color = "#FFFFFF";
        bool outline = true;
    };
    std::vector<Style> styles;

    // Defaults when the asset is absent; defaults with a logged message when it is malformed.
    static TextStyleData Load(const std::string& assetPath = kAssetPath);
    static TextStyleData FromJson(const nlohmann::json& doc, const std::string& file);
};

}  // namespace game::framework
