#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace game {

// One difficulty preset of the computer opponent, kept as a data asset
// (assets/settings/AI <Difficulty>.json).
struct AISettings {
    float timeToSendArmy = 18.f;
    float timeToSetExplosives = 30.f;
    float timeToReActivateCharacterShield = 20.f;
    float timeBetweenCheckingCastleHealth = 6.f;
    float timeToHeal = 30.f;
    float timeToLaunchLog = 30.f;
    int explosivesCount = 2;
    int useShieldProbability = 2;
    int hitStickmenProbability = 2;
    float arrowShootDelay = 2.5f;
    int arrowsPerArcher = 1;  // arrows each of the opponent's castle archers looses a volley

    // The preset at `assetPath`; a missing or malformed asset or field is logged and keeps
    // the defaults above.
    static AISettings Load(const std::string& assetPath);
    static AISettings FromJson(const nlohmann::json& doc, const std::string& file);

    std::string asset;  // where it was loaded from, for messages
};

}  // namespace game
