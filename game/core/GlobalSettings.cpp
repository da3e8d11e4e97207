#include "game/core/GlobalSettings.h"

#include "engine/base/Log.h"
#include "engine/platform/Assets.h"
#include "engine/platform/Input.h"
#include "engine/time/Time.h"
#include "game/core/GameManager.h"
#include "game/core/SettingsReader.h"
#include "game/framework/SA.h"

namespace game {

namespace {

void ReadHealth(SettingsReader& r, const char* key, std::vector<HealthSettings>& out) {
    std::vector<float> values;
    for (const HealthSettings& h : out)
        values.push_back(h.castleHealth);
    r.Read(key, values);
    out.clear();
    for (float v : values)
        out.push_back({v});
}

// Each castle level needs a health entry; a short list is padded with its last value so that
// a castle of the highest level still has one.
void PadHealth(std::vector<HealthSettings>& list, int levels, const std::string& file,
               const char* key) {
    if (static_cast<int>(list.size()) >= levels) return;
    float last = list.empty() ? 100.f : list.back().castleHealth;
    engine::Log::Warning(file + ": field \"" + key + "\" has " + std::to_string(list.size()) +
                         " entries for " + std::to_string(levels) +
                         " castle levels; the missing levels get " + std::to_string(last));
    list.resize(static_cast<size_t>(levels), HealthSettings{last});
}

void ReadPreset(SettingsReader& r, const char* key, AISettings& out) {
    std::string path = out.asset;
    r.Read(key, path);
    if (!path.empty()) out = AISettings::Load(path);
}

}  // namespace

const GlobalSettings& GlobalSettings::Get() {
    if (const GlobalSettings* gs = instance.get()) return *gs;
    return Defaults();
}

const GlobalSettings& GlobalSettings::Defaults() {
    static const GlobalSettings declared("");
    return declared;
}

// Logged and defaulted rather than failed: a damaged tuning file plays with the declared values.
void GlobalSettings::LoadAsset(const std::string& assetPath) {
    auto doc = engine::Assets::LoadJson(assetPath);
    if (!doc) {
        engine::Log::Warning("GlobalSettings: " + doc.error() + "; using the built-in values");
        return;
    }
    ApplyJson(doc.value(), engine::Assets::FilePath(assetPath));
}

void GlobalSettings::ApplyJson(const nlohmann::json& doc, const std::string& file) {
    if (!doc.is_object()) {
        engine::Log::Warning(file +
                             ": the settings should be a JSON object; using the built-in "
                             "values");
        return;
    }
    SettingsReader r(doc, file);
    ReadHealth(r, "enemyHealthSettings", enemyHealthSettings);
    ReadHealth(r, "playerHealthSettings", playerHealthSettings);
    r.Read("castleMaxUpgradeValue", castleMaxUpgradeValue);
    r.Read("healthMaxUpgradeValue", healthMaxUpgradeValue);
    r.Read("arrowMaxUpgradeValue", arrowMaxUpgradeValue);
    r.Read("enemyCastleLevelDifference", enemyCastleLevelDifference);
    r.Read("timesToRepeatLevel", timesToRepeatLevel);

    r.Read("castleUpgradePrice", castleUpgradePrice);
    r.Read("healthUpgradePrice", healthUpgradePrice);
    r.Read("arrowUpgradePrice", arrowUpgradePrice);
    r.Read("castlePriceIncreaseValue", castlePriceIncreaseValue);
    r.Read("healthPriceIncreaseValue", healthPriceIncreaseValue);
    r.Read("arrowPriceIncreaseValue", arrowPriceIncreaseValue);
    r.Read("healthIncreaseValue", healthIncreaseValue);
    r.Read("damageCurveForUI", damageCurveForUI);
    r.Read("coinsPerKill", coinsPerKill);
    r.Read("coinsPerWin", coinsPerWin);

    r.Read("energyIncreaseSpeed", energyIncreaseSpeed);
    r.Read("minLevelToActivateAttackers", minLevelToActivateAttackers);
    r.Read("minLevelToActivateCastleShield", minLevelToActivateCastleShield);
    r.Read("minLevelToActivateExplosiveArrows", minLevelToActivateExplosiveArrows);
    r.Read("minLevelToActivateHeal", minLevelToActivateHeal);
    r.Read("healAmount", healAmount);
    r.Read("attackerShieldDuration", attackerShieldDuration);
    r.Read("shieldDuration", shieldDuration);
    r.Read("sendArmy", sendArmy);
    r.Read("setExplosives", setExplosives);
    r.Read("stickMenShieldUp", stickMenShieldUp);
    r.Read("castleShieldUp", castleShieldUp);

    r.Read("playerArcherArrowCount", playerArcherArrowCount);
    r.Read("AIArcherArrowCount", AIArcherArrowCount);
    r.Read("arrowHeight", arrowHeight);
    r.Read("arrowGravityForce", arrowGravityForce);
    r.Read("clearSpeed", clearSpeed);
    r.Read("xAccuracy", xAccuracy);
    r.Read("zAccuracy", zAccuracy);
    r.Read("explosionRadius", explosionRadius);
    r.Read("explosionForce", explosionForce);
    r.Read("characterDamageValue", characterDamageValue);
    r.Read("castleDamageValue", castleDamageValue);
    r.Read("maxZLimit", maxZLimit);
    r.Read("minZLimit", minZLimit);
    r.Read("maxXLimit", maxXLimit);
    r.Read("minXLimit", minXLimit);
    r.Read("aimFollowSpeed", aimFollowSpeed);
    r.Read("standartAimDuration", standartAimDuration);
    r.Read("aiAimDuration", aiAimDuration);
    r.Read("playerChangeTurnDuration", playerChangeTurnDuration);
    r.Read("standartPlayerChangeTurnDuration", standartPlayerChangeTurnDuration);
    r.Read("AIChangeTurnDuration", AIChangeTurnDuration);
    r.Read("standartAIChangeTurnDuration", standartAIChangeTurnDuration);

    r.Read("runSpeed", runSpeed);
    r.Read("turnSpeed", turnSpeed);
    r.Read("giantRunSpeed", giantRunSpeed);
    r.Read("giantTurnSpeed", giantTurnSpeed);
    r.Read("MiddleArcherRunSpeed", MiddleArcherRunSpeed);
    r.Read("MiddleArcherTurnSpeed", MiddleArcherTurnSpeed);
    r.Read("acceleration", acceleration);
    r.Read("flySpeed", flySpeed);
    r.Read("bompSpeed", bompSpeed);
    r.Read("characterStopDistance", characterStopDistance);
    r.Read("fieldWaitDuration", fieldWaitDuration);
    r.Read("middleArcherAimDuration", middleArcherAimDuration);
    r.Read("middleArcherWaitDuration", middleArcherWaitDuration);
    r.Read("attackersMaxCount", attackersMaxCount);
    r.Read("attackersGroupCount", attackersGroupCount);
    r.Read("logMoveSpeed", logMoveSpeed);
    r.Read("logHitObjectForce", logHitObjectForce);
    r.Read("logHitCastleRadius", logHitCastleRadius);
    r.Read("logHitCastleForce", logHitCastleForce);
    r.Read("maxForceToDieWithFall", maxForceToDieWithFall);
    r.Read("maxForceToDamagewithFall", maxForceToDamagewithFall);
    r.Read("minVeloctiyToDamagePlayer", minVeloctiyToDamagePlayer);
    r.Read("disappearDuration", disappearDuration);
    r.Read("disappearSpeed", disappearSpeed);
    r.Read("swordLocalScale", swordLocalScale);

    r.Read("minimunBrickHeight", minimunBrickHeight);
    r.Read("timeToClearBrokenObjects", timeToClearBrokenObjects);
    r.Read("castleHealthDecreaseSpeed", castleHealthDecreaseSpeed);
    r.Read("characterHealthBarDecreaseSpeed", characterHealthBarDecreaseSpeed);
    r.Read("popUpValue", popUpValue);
    r.Read("popUpSpeed", popUpSpeed);

    r.Read("endGameDuration", endGameDuration);
    r.Read("endMechanicCharacterWalkSpeed", endMechanicCharacterWalkSpeed);
    r.Read("lookSpeed", lookSpeed);
    r.Read("followSpeed", followSpeed);
    // The layers are the table's: the file may restate them, but a different number would
    // make one side's arrows miss, so it is reported and the table's number kept.
    auto differs = [&](const char* key, long long value, long long fixed) {
        if (value == fixed) return;
        engine::Log::Error("GlobalSettings: " + file + ": " + key + " is " + std::to_string(value) +
                           ", but the physics layer table fixes it at " + std::to_string(fixed) +
                           "; the table's value is kept");
    };
    auto fixedLayer = [&](const char* key, int& field, int fixed) {
        int value = fixed;
        r.Read(key, value);
        differs(key, value, fixed);
        field = fixed;
    };
    auto fixedMask = [&](const char* key, uint32_t& field, uint32_t fixed) {
        uint32_t value = fixed;
        r.ReadLayerMask(key, value);
        differs(key, value, fixed);
        field = fixed;
    };
    fixedLayer("playerWeaponsLayerID", playerWeaponsLayerID, layer::PlayerWeapons);
    fixedLayer("enemyWeaponsLayerID", enemyWeaponsLayerID, layer::EnemyWeapons);
    fixedLayer("playerObjectsLayerID", playerObjectsLayerID, layer::PlayerObjects);
    fixedLayer("enemyObjectsLayerID", enemyObjectsLayerID, layer::EnemyObjects);
    fixedMask("playerobjectsLayer", playerobjectsLayer, layer::Mask(layer::PlayerObjects));
    fixedMask("enemyobjectsLayer", enemyobjectsLayer, layer::Mask(layer::EnemyObjects));
    ReadPreset(r, "beginner", beginner);
    ReadPreset(r, "easy", easy);
    ReadPreset(r, "normal", normal);
    ReadPreset(r, "hard", hard);
    r.Finish();

    if (castleMaxUpgradeValue < 1) {
        engine::Log::Warning(file +
                             ": field \"castleMaxUpgradeValue\" must be at least 1; using 1");
        castleMaxUpgradeValue = 1;
    }
    PadHealth(playerHealthSettings, castleMaxUpgradeValue, file, "playerHealthSettings");
    PadHealth(enemyHealthSettings, castleMaxUpgradeValue, file, "enemyHealthSettings");
}

void GlobalSettings::Awake() {
    if (!assetPath_.empty()) LoadAsset(assetPath_);
    if (!instance) instance = this;
}

void GlobalSettings::Start() {
    hapticWait = 0.25f;
    hapticElapsed = 0.25f;
}

void GlobalSettings::PlayHaptic() {
    if (hapticPlayed) return;
    framework::SA::PlayHaptic(framework::SA::HapticTypes::LightImpact);
    hapticPlayed = true;
}

void GlobalSettings::Update() {
    if (hapticPlayed) {
        hapticElapsed += engine::Time::deltaTime;
        if (hapticWait <= hapticElapsed) {
            hapticPlayed = false;
            hapticElapsed = 0.f;
        }
    }
    // Debug key for desktop testing: a win bonus more for this match.
    if (engine::Input::GetKeyDown(engine::KeyCode::Keypad1)) {
        if (GameManager* gm = GameManager::instance.get()) {
            gm->IncreaseCoins(CoinsResource::Win);
            if (GameManager::seams.updateCoins) GameManager::seams.updateCoins();
        }
    }
}

}  // namespace game
