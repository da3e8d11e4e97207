/*
 * Turns a JSON preset into the opponent's settings. Load fetches the asset and hands the parsed
 * document to FromJson, which starts from the struct's defaults and lets the reader fill in field
 * after field. The caller gets a usable object either way, with trouble reported in the log.
 */
#include "game/core/AISettings.h"

#include "engine/base/Log.h"
#include "engine/platform/Assets.h"
#include "game/framework/SettingsReader.h"

namespace game {

AISettings AISettings::FromJson(const nlohmann::json& doc, const std::string& file) {
    AISettings s;
    s.asset = file;
    if (!doc.is_object()) {
        engine::Log::Warning(file + ": a preset should be a JSON object; using the defaults");
        return s;
    }
    SettingsReader r(doc, file);
    r.Read("timeToSendArmy", s.timeToSendArmy, 0.f, 3600.f);
    r.Read("timeToSetExplosives", s.timeToSetExplosives, 0.f, 3600.f);
    r.Read("timeToReActivateCharacterShield", s.timeToReActivateCharacterShield, 0.f, 3600.f);
    // Unlike the other times, this one may not be 0: its range starts at a tenth of a second.
    r.Read("timeBetweenCheckingCastleHealth", s.timeBetweenCheckingCastleHealth, 0.1f, 3600.f);
    r.Read("timeToHeal", s.timeToHeal, 0.f, 3600.f);
    r.Read("timeToLaunchLog", s.timeToLaunchLog, 0.f, 3600.f);
    r.Read("explosivesCount", s.explosivesCount, 0, 100);
    // The shield check passes when this is at least its draw, so 2 passes on 0, 1 and 2.
    r.Read("useShieldProbability", s.useShieldProbability, 0, 10);
    r.Read("hitStickmenProbability", s.hitStickmenProbability, 0, 10);
    r.Read("arrowShootDelay", s.arrowShootDelay, 0.f, 60.f);
    r.Read("arrowsPerArcher", s.arrowsPerArcher, 1, 5);
    r.Finish();
    return s;
}

// A damaged preset is logged and the opponent plays the declared one, so a match still starts.
AISettings AISettings::Load(const std::string& assetPath) {
    auto doc = engine::Assets::LoadJson(assetPath);
    if (!doc) {
        engine::Log::Warning("AI preset: " + doc.error() + "; using the default preset");
        AISettings s;
        s.asset = assetPath;
        return s;
    }
    return FromJson(doc.value(), engine::Assets::FilePath(assetPath));
}

}  // namespace game
