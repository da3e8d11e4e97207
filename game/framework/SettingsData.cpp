/*
 * Loads the app settings so that bad input costs only a warning and a default. LoadSettingsAsset
 * yields a JSON object or nothing, and FromJson starts from a default SettingsData and overwrites
 * it part by part through a SettingsReader. ReadEnum adds the range check that the two
 * enumerations need.
 */
#include "game/framework/SettingsData.h"

#include "engine/base/Log.h"
#include "engine/platform/Assets.h"
#include "game/framework/SettingsReader.h"

namespace game::framework {

std::optional<nlohmann::json> LoadSettingsAsset(const std::string& assetPath,
                                                const std::string& what) {
    if (!engine::Assets::Exists(assetPath)) return std::nullopt;
    auto doc = engine::Assets::LoadJson(assetPath);
    if (!doc) {
        engine::Log::Warning("SA: " + doc.error() + "; using the default " + what);
        return std::nullopt;
    }
    // Valid JSON can still be an array or a number; callers rely on getting an object.
    if (!doc.value().is_object()) {
        engine::Log::Warning("SA: " + engine::Assets::FilePath(assetPath) + ": the " + what +
                             " should be a JSON object, found " + doc.value().type_name() +
                             "; using the default " + what);
        return std::nullopt;
    }
    return std::move(doc).value();
}

SettingsData SettingsData::Load(const std::string& assetPath) {
    auto doc = LoadSettingsAsset(assetPath, "app settings");
    return doc ? FromJson(*doc, engine::Assets::FilePath(assetPath)) : SettingsData{};
}

namespace {
// An enumeration written as its number; anything else keeps the default, with a message.
template <class E>
void ReadEnum(SettingsReader& r, const nlohmann::json& doc, const std::string& file,
              const char* key, E& out, const char* choices) {
    if (!doc.contains(key)) {
        int unused = 0;
        r.Read(key, unused);  // reports the missing field the reader's way
        return;
    }
    // Starting from the current value means that if Read leaves v alone, the default passes the
    // check below and stays.
    int v = static_cast<int>(out);
    r.Read(key, v);
    // Both enumerations have just the values 0 and 1. A 1 for loadingType gives async; a 2 leaves
    // `out` untouched and logs the choices. A new enumerator must be admitted here too.
    if (v == 0 || v == 1)
        out = static_cast<E>(v);
    else
        engine::Log::Warning(file + ": field \"" + key + "\" should be " + choices + ", found " +
                             std::to_string(v) + "; using the default");
}
}  // namespace

SettingsData SettingsData::FromJson(const nlohmann::json& doc, const std::string& file) {
    SettingsData s;
    // Load passes only objects, but FromJson can also be called directly with any document.
    if (!doc.is_object()) {
        engine::Log::Warning(file + ": the app settings should be a JSON object; using defaults");
        return s;
    }
    // A part that is absent altogether draws no warning here and simply keeps its defaults.
    for (const char* part : {"loadSettings", "otherSettings"})
        if (doc.contains(part) && !doc[part].is_object())
            engine::Log::Warning(file + ": \"" + part + "\" should be a JSON object, found " +
                                 doc[part].type_name() + "; using its defaults");
    if (doc.contains("loadSettings")) {
        const nlohmann::json& part = doc["loadSettings"];
        SettingsReader r(part, file + " loadSettings");
        r.Read("loadSaveData", s.loadSettings.loadSaveData);
        // ReadEnum looks keys up in the part itself, so it runs only on an object; a part of
        // another type has already been reported above.
        if (part.is_object()) {
            ReadEnum(r, part, file + " loadSettings", "loadingType", s.loadSettings.loadingType,
                     "0 (directly) or 1 (async)");
            ReadEnum(r, part, file + " loadSettings", "loadingStyle", s.loadSettings.loadingStyle,
                     "0 (black) or 1 (loadingScreen)");
        }
        r.Finish();
    }
    if (doc.contains("otherSettings")) {
        SettingsReader r(doc["otherSettings"], file + " otherSettings");
        r.Read("haptics", s.otherSettings.haptics);
        // The three times are given the range 0 to 10.
        r.Read("fadeTime", s.otherSettings.fadeTime, 0.f, 10.f);
        r.Read("timeDistance", s.otherSettings.timeDistance, 0.f, 10.f);
        r.Read("imageFadeInTime", s.otherSettings.imageFadeInTime, 0.f, 10.f);
        r.Finish();
    }
    return s;
}

}  // namespace game::framework
