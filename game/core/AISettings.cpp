#include "game/core/AISettings.h"

#include "engine/base/Log.h"
#include "engine/platform/Assets.h"
#include "game/core/SettingsReader.h"

namespace game {

AISettings AISettings::FromJson(const nlohmann::json& doc, const std::string& file) {
    AISettings s;
    s.asset = file;
    if (!doc.is_object()) {
        engine::Log::Warning(file + ": a preset should be a JSON object; using the defaults");
        return s;
    }
    SettingsReader r(doc, file);
    r.Read("timeToSendArmy", s.timeToSendArmy);
    r.Read("timeToSetExplosives", s.timeToSetExplosives);
    r.Read("timeToReActivateCharacterShield", s.timeToReActivateCharacterShield);
    r.Read("timeBetweenCheckingCastleHealth", s.timeBetweenCheckingCastleHealth);
    r.Read("timeToHeal", s.timeToHeal);
    r.Read("explosivesCount", s.explosivesCount);
    r.Read("useShieldProbability", s.useShieldProbability);
    r.Read("hitStickmenProbability", s.hitStickmenProbability);
    r.Read("arrowShootDelay", s.arrowShootDelay);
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
