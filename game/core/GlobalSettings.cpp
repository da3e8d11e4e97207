/*
 * Fills the tuning values of a match from a JSON document, hands them to readers and spaces out
 * haptic impacts. Awake starts the load: the asset is parsed, then ApplyJson reads it key by key
 * over the values the component already holds, so a file that cannot be used leaves those values
 * standing. After the reads, the castle health lists are made long enough for the highest castle
 * level, which is why that level has to be read first. Readers get the scene's component or,
 * without one, a shared object with the declared values. The haptic throttle is separate from the
 * settings file and runs on a flag that PlayHaptic sets and Update clears.
 */
#include "game/core/GlobalSettings.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/platform/Assets.h"
#include "engine/platform/Input.h"
#include "engine/time/Time.h"
#include "game/core/DebugKeys.h"
#include "game/core/GameManager.h"
#include "game/framework/SA.h"
#include "game/framework/SettingsReader.h"

namespace game {

namespace {

// The reader works on plain floats, so the health entries are copied into a float list and back.
// That list starts with the present entries, which is what keeps them when the document has
// nothing to put in their place.
void ReadHealth(SettingsReader& r, const char* key, std::vector<HealthSettings>& out) {
    std::vector<float> values;
    for (const HealthSettings& h : out)
        values.push_back(h.castleHealth);
    // A castle needs some health to lose, and not so much that no match could end.
    r.Read(key, values, 1.f, 1e6f);
    // The list is rebuilt rather than overwritten in place because the file may give a different
    // number of levels than the declared eight.
    out.clear();
    for (float v : values)
        out.push_back({v});
}

// Each castle level needs a health entry; a short list is padded with its last value so that
// a castle of the highest level still has one.
void PadHealth(std::vector<HealthSettings>& list, int levels, const std::string& file,
               const char* key) {
    // A list longer than needed is left as it is. This return also keeps a zero or negative level
    // count from reaching the cast to size_t below.
    if (static_cast<int>(list.size()) >= levels) return;
    // Taken by value before the list grows. With entries 100, 140, 180 and five levels, levels 4
    // and 5 both get 180; an empty list gets 100 for every level.
    float last = list.empty() ? 100.f : list.back().castleHealth;
    engine::Log::Warning(file + ": field \"" + key + "\" has " + std::to_string(list.size()) +
                         " entries for " + std::to_string(levels) +
                         " castle levels; the missing levels get " + std::to_string(last));
    list.resize(static_cast<size_t>(levels), HealthSettings{last});
}

// The preset's own asset path is the starting value, so a document without the key still loads the
// preset from the path it already names. With no path at all the preset keeps its present values.
// A load replaces the whole preset, not single fields of it.
void ReadPreset(SettingsReader& r, const char* key, AISettings& out) {
    std::string path = out.asset;
    r.Read(key, path);
    if (!path.empty()) out = AISettings::Load(path);
}

}  // namespace

// The three lists are looked up independently and may differ in length. With three entries, level
// 1 takes the first, level 3 the third and level 7 the third again; an empty list gives the factor
// 1, which changes nothing when multiplied.
ChallengeFactors GlobalSettings::LevelPace(int level) const {
    auto at = [level](const std::vector<float>& byLevel) {
        if (byLevel.empty()) return 1.f;
        // The level is raised to at least 1 before the subtraction and the cast; a level of 0
        // would otherwise become a huge unsigned index and pick the last, late-game entry.
        const size_t i = static_cast<size_t>(std::max(level, 1) - 1);
        return byLevel[std::min(i, byLevel.size() - 1)];
    };
    return {.reload = at(opponentReloadByLevel),
            .damage = at(opponentDamageByLevel),
            .clocks = at(opponentClocksByLevel)};
}

// The result refers to the live component when there is one, so a change made through Edit() shows
// in later reads. Edit() has no such fallback, which keeps the shared defaults from being written
// to.
const GlobalSettings& GlobalSettings::Get() {
    if (const GlobalSettings* gs = instance.get()) return *gs;
    return Defaults();
}

// Built on the first call and kept until the program ends, so the returned reference stays valid
// across scenes. The constructor only stores the path; reading a file is left to Awake, which is
// not called here.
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
    // The resolved file path goes along only for the messages, so that a warning names the file to
    // correct.
    ApplyJson(doc.value(), engine::Assets::FilePath(assetPath));
}

// Can be called directly with a parsed document, without an asset. Fields are changed in place, so
// a second call builds on the result of the first instead of starting from the declared values.
void GlobalSettings::ApplyJson(const nlohmann::json& doc, const std::string& file) {
    // Returning here also skips the padding at the end, so both health lists stay exactly as they
    // were.
    if (!doc.is_object()) {
        engine::Log::Warning(file +
                             ": the settings should be a JSON object; using the built-in "
                             "values");
        return;
    }
    SettingsReader r(doc, file);
    ReadHealth(r, "enemyHealthSettings", enemyHealthSettings);
    ReadHealth(r, "playerHealthSettings", playerHealthSettings);
    // The upper limit also bounds how far the health lists can be padded below.
    r.Read("castleMaxUpgradeValue", castleMaxUpgradeValue, 1, 100);
    r.Read("healthMaxUpgradeValue", healthMaxUpgradeValue, 1, 100);
    r.Read("arrowMaxUpgradeValue", arrowMaxUpgradeValue, 1, 100);
    r.Read("enemyCastleLevelDifference", enemyCastleLevelDifference, -100, 100);
    r.Read("timesToRepeatLevel", timesToRepeatLevel, 0, 1000);

    r.Read("castleUpgradePrice", castleUpgradePrice, 0, 1000000);
    r.Read("healthUpgradePrice", healthUpgradePrice, 0, 1000000);
    r.Read("arrowUpgradePrice", arrowUpgradePrice, 0, 1000000);
    r.Read("castlePriceIncreaseValue", castlePriceIncreaseValue, 0, 1000000);
    r.Read("healthPriceIncreaseValue", healthPriceIncreaseValue, 0, 1000000);
    r.Read("arrowPriceIncreaseValue", arrowPriceIncreaseValue, 0, 1000000);
    r.Read("healthIncreaseValue", healthIncreaseValue, 0.f, 100.f);
    r.Read("damageCurveForUI", damageCurveForUI);
    r.Read("coinsPerKill", coinsPerKill, 0, 1000000);
    r.Read("coinsPerWin", coinsPerWin, 0, 1000000);

    r.Read("energyIncreaseSpeed", energyIncreaseSpeed, 0.f, 1000.f);
    // These gates ask whether the level number has reached the minimum, so 0 or 1 opens the
    // ability from level 1 on.
    r.Read("minLevelToActivateAttackers", minLevelToActivateAttackers, 0, 1000);
    r.Read("minLevelToActivateCastleShield", minLevelToActivateCastleShield, 0, 1000);
    r.Read("minLevelToActivateExplosiveArrows", minLevelToActivateExplosiveArrows, 0, 1000);
    r.Read("minLevelToActivateHeal", minLevelToActivateHeal, 0, 1000);
    r.Read("minLevelToActivateLog", minLevelToActivateLog, 0, 1000);
    r.Read("healAmount", healAmount, 0.f, 1.f);
    // A factor of 0 would stop the opponent's clock or its arrows; 10 either way is far past
    // any tuning.
    r.Read("opponentReloadByLevel", opponentReloadByLevel, 0.1f, 10.f);
    r.Read("opponentClocksByLevel", opponentClocksByLevel, 0.1f, 10.f);
    r.Read("opponentDamageByLevel", opponentDamageByLevel, 0.1f, 10.f);
    r.Read("attackerShieldDuration", attackerShieldDuration, 0.f, 600.f);
    r.Read("shieldDuration", shieldDuration, 0.f, 600.f);
    r.Read("sendArmy", sendArmy);
    r.Read("setExplosives", setExplosives);
    r.Read("stickMenShieldUp", stickMenShieldUp);
    r.Read("castleShieldUp", castleShieldUp);
    r.Read("sendGiant", sendGiant);
    r.Read("sendArchers", sendArchers);
    r.Read("healed", healed);
    r.Read("launchLog", launchLog);
    r.Read("sendCannoneers", sendCannoneers);

    r.Read("playerArcherArrowCount", playerArcherArrowCount, 1, 20);
    r.Read("AIArcherArrowCount", AIArcherArrowCount, 1, 20);
    r.Read("arrowHeight", arrowHeight, 0.f, 1000.f);
    r.Read("arrowGravityForce", arrowGravityForce, 0.01f, 1000.f);
    r.Read("clearSpeed", clearSpeed, 0.f, 1000.f);
    r.Read("xAccuracy", xAccuracy, 0.f, 100.f);
    r.Read("zAccuracy", zAccuracy, 0.f, 100.f);
    r.Read("explosionRadius", explosionRadius, 0.f, 100.f);
    r.Read("explosionForce", explosionForce, 0.f, 100000.f);
    r.Read("characterDamageValue", characterDamageValue, 0.f, 1000.f);
    r.Read("castleDamageValue", castleDamageValue, 0, 100000);
    r.Read("maxZLimit", maxZLimit, -1000.f, 1000.f);
    r.Read("minZLimit", minZLimit, -1000.f, 1000.f);
    r.Read("maxXLimit", maxXLimit, -1000.f, 1000.f);
    r.Read("minXLimit", minXLimit, -1000.f, 1000.f);
    r.Read("aimFollowSpeed", aimFollowSpeed, 0.f, 1000.f);
    r.Read("standartAimDuration", standartAimDuration, 0.f, 60.f);
    r.Read("aiAimDuration", aiAimDuration, 0.f, 60.f);
    r.Read("playerChangeTurnDuration", playerChangeTurnDuration, 0.f, 60.f);
    r.Read("standartPlayerChangeTurnDuration", standartPlayerChangeTurnDuration, 0.f, 60.f);
    r.Read("AIChangeTurnDuration", AIChangeTurnDuration, 0.f, 60.f);
    r.Read("standartAIChangeTurnDuration", standartAIChangeTurnDuration, 0.f, 60.f);

    r.Read("runSpeed", runSpeed, 0.f, 1000.f);
    r.Read("turnSpeed", turnSpeed, 0.f, 100000.f);
    r.Read("giantRunSpeed", giantRunSpeed, 0.f, 1000.f);
    r.Read("giantTurnSpeed", giantTurnSpeed, 0.f, 100000.f);
    r.Read("MiddleArcherRunSpeed", MiddleArcherRunSpeed, 0.f, 1000.f);
    r.Read("MiddleArcherTurnSpeed", MiddleArcherTurnSpeed, 0.f, 100000.f);
    r.Read("acceleration", acceleration, 0.f, 10000.f);
    r.Read("flySpeed", flySpeed, 0.f, 1000.f);
    r.Read("bompSpeed", bompSpeed, 0.f, 1000.f);
    r.Read("characterStopDistance", characterStopDistance, 0.f, 100.f);
    r.Read("fieldWaitDuration", fieldWaitDuration, 0.f, 60.f);
    r.Read("middleArcherAimDuration", middleArcherAimDuration, 0.f, 60.f);
    r.Read("middleArcherWaitDuration", middleArcherWaitDuration, 0.f, 60.f);
    r.Read("attackersMaxCount", attackersMaxCount, 0, 200);
    r.Read("attackersGroupCount", attackersGroupCount, 0, 200);
    r.Read("logMoveSpeed", logMoveSpeed, 0.f, 1000.f);
    r.Read("logHitObjectForce", logHitObjectForce, 0.f, 100000.f);
    r.Read("logHitCastleRadius", logHitCastleRadius, 0.f, 100.f);
    r.Read("logHitCastleForce", logHitCastleForce, 0.f, 100000.f);
    r.Read("maxForceToDieWithFall", maxForceToDieWithFall, 0.f, 100000.f);
    r.Read("maxForceToDamagewithFall", maxForceToDamagewithFall, 0.f, 100000.f);
    r.Read("minVeloctiyToDamagePlayer", minVeloctiyToDamagePlayer, 0.f, 100000.f);
    r.Read("disappearDuration", disappearDuration, 0.f, 60.f);
    r.Read("disappearSpeed", disappearSpeed, 0.f, 1000.f);
    r.Read("swordLocalScale", swordLocalScale);

    r.Read("minimunBrickHeight", minimunBrickHeight, -1000.f, 1000.f);
    r.Read("timeToClearBrokenObjects", timeToClearBrokenObjects, 0.f, 600.f);
    r.Read("castleHealthDecreaseSpeed", castleHealthDecreaseSpeed, 0.f, 1000.f);
    r.Read("characterHealthBarDecreaseSpeed", characterHealthBarDecreaseSpeed, 0.f, 1000.f);
    r.Read("popUpValue", popUpValue, 0.f, 100.f);
    r.Read("popUpSpeed", popUpSpeed, 0.f, 1000.f);

    r.Read("endGameDuration", endGameDuration, 0.f, 60.f);
    r.Read("endMechanicCharacterWalkSpeed", endMechanicCharacterWalkSpeed, 0.f, 1000.f);
    r.Read("lookSpeed", lookSpeed, 0.f, 1000.f);
    r.Read("followSpeed", followSpeed, 0.f, 1000.f);
    // The layers are the table's: the file may restate them, but a different number would
    // make one side's arrows miss, so it is reported and the table's number kept.
    auto differs = [&](const char* key, long long value, long long fixed) {
        // Both numbers arrive as long long, which holds an int layer number and an unsigned 32-bit
        // mask alike: a mask with its top bit set compares and prints as 2147483648, not as a
        // negative number.
        if (value == fixed) return;
        engine::Log::Error("GlobalSettings: " + file + ": " + key + " is " + std::to_string(value) +
                           ", but the physics layer table fixes it at " + std::to_string(fixed) +
                           "; the table's value is kept");
    };
    // The local starts at the table's number, so a file that leaves the key out compares equal and
    // nothing is logged. The field is then set from the table, never from the file, which also
    // undoes a value set on it earlier.
    auto fixedLayer = [&](const char* key, int& field, int fixed) {
        int value = fixed;
        r.Read(key, value);
        differs(key, value, fixed);
        field = fixed;
    };
    // Same scheme as fixedLayer, but through the reader's own call for layer masks.
    auto fixedMask = [&](const char* key, uint32_t& field, uint32_t fixed) {
        uint32_t value = fixed;
        r.ReadLayerMask(key, value);
        differs(key, value, fixed);
        field = fixed;
    };
    // Numbers and masks come from the same table constants, so a side's object layer and the mask
    // that selects it cannot drift apart.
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
    // A read for a new field belongs above this call, which ends the work with the reader.
    r.Finish();

    // With at least one castle level, the padding below leaves neither health list empty.
    if (castleMaxUpgradeValue < 1) {
        engine::Log::Warning(file +
                             ": field \"castleMaxUpgradeValue\" must be at least 1; using 1");
        castleMaxUpgradeValue = 1;
    }
    PadHealth(playerHealthSettings, castleMaxUpgradeValue, file, "playerHealthSettings");
    PadHealth(enemyHealthSettings, castleMaxUpgradeValue, file, "enemyHealthSettings");
}

// The file is applied before the component is published as the instance, so code that finds it
// through Get() sees loaded values. If an instance is already set, it stays the one in use,
// although this component has still read its own file.
void GlobalSettings::Awake() {
    if (!assetPath_.empty()) LoadAsset(assetPath_);
    if (!instance) instance = this;
}

// Overwrites whatever the two throttle times held before; the settings file has no key for them.
void GlobalSettings::Start() {
    hapticWait = 0.25f;
    hapticElapsed = 0.25f;
}

// A request made while the flag is set is dropped, not queued, so a burst of hits gives one
// impact.
void GlobalSettings::PlayHaptic() {
    if (hapticPlayed) return;
    framework::SA::PlayHaptic(framework::SA::HapticTypes::LightImpact);
    hapticPlayed = true;
}

void GlobalSettings::Update() {
    if (hapticPlayed) {
        // Time is counted only while an impact is holding the throttle, and goes back to 0 on
        // release. Counting from 0 with a wait of 0.25 s and frames of 0.1 s, the third update
        // releases it.
        hapticElapsed += engine::Time::deltaTime;
        if (hapticWait <= hapticElapsed) {
            hapticPlayed = false;
            hapticElapsed = 0.f;
        }
    }
    // Debug key for desktop testing: a win bonus more for this match.
    if (DebugKeys::enabled && engine::Input::GetKeyDown(engine::KeyCode::Keypad1)) {
        // Fetched only after the key check, because Get() stops the program in a scene without a
        // GameManager.
        GameManager& gm = GameManager::Get();
        gm.IncreaseCoins(CoinsResource::Win);
        // Called after the coins are added so that the callback finds the new sum; it is optional,
        // hence the check.
        if (GameManager::seams.updateCoins) GameManager::seams.updateCoins();
    }
}

}  // namespace game
