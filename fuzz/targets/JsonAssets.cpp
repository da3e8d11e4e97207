#include <string>

#include "content/CastleLayout.h"
#include "engine/platform/Json.h"
#include "fuzz/Targets.h"
#include "game/core/AISettings.h"
#include "game/core/GlobalSettings.h"
#include "game/core/LevelAsset.h"
#include "game/framework/SDKData.h"
#include "game/framework/SettingsData.h"
#include "game/framework/TextStyleData.h"

namespace fuzz {

// One document through the loader and then through the reader of every kind of asset, as if
// each file held it.
int JsonAssets(const uint8_t* data, size_t size) {
    Prepare();
    std::string text(reinterpret_cast<const char*>(data), size);
    auto doc = engine::ParseJson(text, "fuzz input");
    if (!doc) return 0;
    const nlohmann::json& j = doc.value();
    game::GlobalSettings settings("");
    settings.ApplyJson(j, "GlobalSettings.json");
    (void)game::AISettings::FromJson(j, "AI.json");
    (void)game::framework::TextStyleData::FromJson(j, "TextStyleData.json");
    (void)game::framework::SettingsData::FromJson(j, "SettingsData.json");
    (void)game::framework::SDKData::FromJson(j, "SDKData.json");
    (void)game::ParseLevel(j, "Level.json");
    (void)content::FromJson(j, "castle.json");
    return 0;
}

}  // namespace fuzz
