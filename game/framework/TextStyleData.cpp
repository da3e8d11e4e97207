/*
 * Builds the list of text styles from a settings document. Load fetches the asset and passes it to
 * FromJson, which gives each list entry its own SettingsReader, so a bad field costs that field
 * and not the style.
 */
#include "game/framework/TextStyleData.h"

#include "engine/base/Log.h"
#include "engine/platform/Assets.h"
#include "game/framework/SettingsData.h"
#include "game/framework/SettingsReader.h"

namespace game::framework {

TextStyleData TextStyleData::Load(const std::string& assetPath) {
    auto doc = LoadSettingsAsset(assetPath, "text styles");
    return doc ? FromJson(*doc, engine::Assets::FilePath(assetPath)) : TextStyleData{};
}

TextStyleData TextStyleData::FromJson(const nlohmann::json& doc, const std::string& file) {
    TextStyleData d;
    // A document without the list gives no styles and no message.
    if (!doc.contains("styles")) return d;
    const nlohmann::json& list = doc["styles"];
    if (!list.is_array()) {
        engine::Log::Warning(file + ": field \"styles\" should be a list, found " +
                             std::string(list.type_name()) + "; using no text styles");
        return d;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        Style s;
        SettingsReader r(list[i], file + " styles[" + std::to_string(i) + "]");
        if (!list[i].is_object()) {
            engine::Log::Warning(file + ": styles[" + std::to_string(i) +
                                 "] should be a JSON object; skipped");
            continue;
        }
        r.Read("name", s.name);
        r.Read("fontSize", s.fontSize, 1.f, 1000.f);
        r.Read("color", s.color);
        r.Read("outline", s.outline);
        // Has to follow the four reads, which tell the reader the known names.
        r.Finish();
        d.styles.push_back(std::move(s));
    }
    return d;
}

}  // namespace game::framework
