#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "game/core/AISettings.h"
#include "game/core/Challenge.h"
#include "game/core/PhysicsLayers.h"
#include "game/framework/Curve.h"

namespace engine {
struct Material;  // the renderer's material; only held here
}

namespace game {

struct HealthSettings {
    float castleHealth = 0.f;
};

// Every tuning value of a match, on one object of the game scene. The values come from the
// data asset assets/settings/GlobalSettings.json (read when the component is created), so
// tuning needs no rebuild; what is written below is the fallback for a field the asset lacks.
// Object templates, materials and shield objects are filled by the scene's builder.
class GlobalSettings : public engine::Component {
  public:
    static constexpr const char* kAssetPath = "settings/GlobalSettings";
    static inline engine::Ref<GlobalSettings> instance;
    // The scene's GlobalSettings to write to (and its haptic throttle), for callers that cannot
    // do without one: a missing one stops the program with its name (engine::Require). Reads
    // go through Get().
    // The opponent's pace on `level` from the three tables above.
    ChallengeFactors LevelPace(int level) const;
    static GlobalSettings& Edit() { return engine::Require(instance, "GlobalSettings"); }
    // Null without one: only for callers that also run in scenes without it.
    static GlobalSettings* Find() { return instance.get(); }

    // The one way to read a tuning value: the scene's settings, or the values declared below
    // when the scene has none (a partial test scene), so a read never falls back to a number
    // of its own. Writes and the haptic throttle go through Edit().
    static const GlobalSettings& Get();
    // The declared values, untouched by any asset.
    static const GlobalSettings& Defaults();

    // `assetPath` empty: keep the built-in values (tests set fields by hand).
    explicit GlobalSettings(std::string assetPath = kAssetPath)
        : assetPath_(std::move(assetPath)) {}

    // Applies the asset; problems are logged with the file and the field.
    void LoadAsset(const std::string& assetPath);
    void ApplyJson(const nlohmann::json& doc, const std::string& file);

    // At most one light impact per hapticWait.
    void PlayHaptic();

    // Castle health and levels.
    std::vector<HealthSettings> enemyHealthSettings{{100}, {140}, {180}, {230},
                                                    {280}, {340}, {400}, {470}};
    std::vector<HealthSettings> playerHealthSettings{{100}, {140}, {180}, {230},
                                                     {280}, {340}, {400}, {470}};
    int castleMaxUpgradeValue = 8;
    int healthMaxUpgradeValue = 10;
    int arrowMaxUpgradeValue = 10;
    int enemyCastleLevelDifference = 0;
    int timesToRepeatLevel = 2;

    // Prices and coins.
    int castleUpgradePrice = 150;
    int healthUpgradePrice = 60;
    int arrowUpgradePrice = 80;
    int castlePriceIncreaseValue = 150;
    int healthPriceIncreaseValue = 40;
    int arrowPriceIncreaseValue = 50;
    float healthIncreaseValue = 0.1f;
    Curve damageCurveForUI{{{0.f, 0.5f}, {0.1f, 0.6f}, {1.f, 3.f}}};
    int coinsPerKill = 5;
    int coinsPerWin = 50;

    // Energy and abilities.
    float energyIncreaseSpeed = 0.5f;
    int minLevelToActivateAttackers = 2;
    int minLevelToActivateCastleShield = 4;
    int minLevelToActivateExplosiveArrows = 3;
    int minLevelToActivateHeal = 5;  // the opponent's heal
    int minLevelToActivateLog = 4;   // the opponent's log
    float healAmount = 0.5f;
    // The opponent's pace by level number (entry 1 = level 1; later levels take the last
    // entry; an empty list is 1 throughout): factors on its reload, its ability clocks and its
    // arrows' damage, laid under the player's challenge. The climb gets harder with the level
    // played, not only with the castle bought, so that buying a castle never makes the next
    // match the harder one.
    std::vector<float> opponentReloadByLevel;
    std::vector<float> opponentClocksByLevel;
    std::vector<float> opponentDamageByLevel;
    float attackerShieldDuration = 5.f;
    float shieldDuration = 6.f;
    std::string sendArmy = "Army sent!";
    std::string setExplosives = "Explosive arrows!";
    std::string stickMenShieldUp = "Shields up!";
    std::string castleShieldUp = "Castle shield!";
    std::string sendGiant = "Giant sent!";
    std::string sendArchers = "Archers sent!";
    std::string healed = "Healed!";
    std::string launchLog = "Log away!";
    std::string sendCannoneers = "Cannons sent!";

    // Arrows and aiming.
    int playerArcherArrowCount = 1;
    int AIArcherArrowCount = 1;
    float arrowHeight = 8.f;
    float arrowGravityForce = 9.81f;
    float clearSpeed = 3.f;
    float xAccuracy = 80.f;
    float zAccuracy = 85.f;
    float explosionRadius = 2.5f;
    float explosionForce = 400.f;
    float characterDamageValue = 0.75f;
    int castleDamageValue = 2;
    float maxZLimit = 37.f;
    float minZLimit = 4.f;
    float maxXLimit = 7.f;
    float minXLimit = -7.f;
    float aimFollowSpeed = 12.f;
    float standartAimDuration = 1.f;
    float aiAimDuration = 1.f;
    float playerChangeTurnDuration = 1.2f;
    float standartPlayerChangeTurnDuration = 1.2f;
    float AIChangeTurnDuration = 2.5f;
    float standartAIChangeTurnDuration = 2.5f;

    // Units.
    float runSpeed = 3.5f;
    float turnSpeed = 360.f;
    float giantRunSpeed = 2.f;
    float giantTurnSpeed = 180.f;
    float MiddleArcherRunSpeed = 1.f;
    float MiddleArcherTurnSpeed = 1.f;
    float acceleration = 8.f;
    float flySpeed = 12.f;
    float bompSpeed = 8.f;
    float characterStopDistance = 1.2f;
    float fieldWaitDuration = 0.5f;
    float middleArcherAimDuration = 1.5f;
    float middleArcherWaitDuration = 2.5f;
    int attackersMaxCount = 12;
    int attackersGroupCount = 3;
    float logMoveSpeed = 1.f;
    float logHitObjectForce = 1.f;
    float logHitCastleRadius = 1.f;
    float logHitCastleForce = 1.f;
    float maxForceToDieWithFall = 12.f;
    float maxForceToDamagewithFall = 7.f;
    float minVeloctiyToDamagePlayer = 1.f;
    float disappearDuration = 2.f;
    float disappearSpeed = 1.f;
    engine::Material* deathStickmenMaterial = nullptr;
    engine::Template sword;
    engine::Vector3 swordLocalScale{1.f, 1.f, 1.f};
    engine::Template playerAttacker, enemyAttacker, playerGiant, enemyGiant, playerArcher,
        enemyArcher, playerLog, enemyLog, playerCannoneer, enemyCannoneer;
    std::vector<engine::Template> playerShields, enemyShields;

    // Castle bricks, health bars and pop-ups.
    float minimunBrickHeight = -0.5f;
    float timeToClearBrokenObjects = 4.f;
    float castleHealthDecreaseSpeed = 0.5f;
    float characterHealthBarDecreaseSpeed = 1.f;
    float popUpValue = 1.2f;
    float popUpSpeed = 6.f;

    // Match end, camera and layers.
    float endGameDuration = 2.5f;
    float endMechanicCharacterWalkSpeed = 1.f;
    float lookSpeed = 1.f;
    float followSpeed = 1.f;
    // The layer table's numbers (game/core/PhysicsLayers.h); a settings file restates them,
    // and a file that differs is reported and not taken.
    int playerWeaponsLayerID = layer::PlayerWeapons;
    int enemyWeaponsLayerID = layer::EnemyWeapons;
    int playerObjectsLayerID = layer::PlayerObjects;
    int enemyObjectsLayerID = layer::EnemyObjects;
    uint32_t playerobjectsLayer = layer::Mask(layer::PlayerObjects);
    uint32_t enemyobjectsLayer = layer::Mask(layer::EnemyObjects);
    AISettings beginner, easy, normal, hard;

    // Haptic throttle.
    bool hapticPlayed = false;
    float hapticWait = 0.25f;
    float hapticElapsed = 0.25f;

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    std::string assetPath_;
};

}  // namespace game
