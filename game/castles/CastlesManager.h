#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/routine/Routine.h"
#include "game/core/CastleControl.h"
#include "game/core/MatchStats.h"
#include "game/core/Types.h"

namespace engine {
class ParticleSystem;
class LineRenderer;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace game {

class CastleBlock;
class Castle;
class Player;
class CustomPopUp;
class Indicator;

// The one controller of both castles: their set-up by level, brick values, health and the end
// of the match from the castles' side, the castle-wide services units and arrows call, and (in
// its other files) the two sides' aim, shields, explosives and healing.
//
// Files: CastlesManager.cpp (creation, set-up, health, bars, end), CastlesManagerAim.cpp (the
// player's aim and preview, the opponent's aim, the per-frame ability clocks),
// CastlesManagerShields.cpp (the castle shields), CastlesManagerExplosives.cpp (arming and the
// blast), CastlesManagerHeal.cpp (healing a castle).
class CastlesManager : public CastleControl {
  public:
    static inline engine::Ref<CastlesManager> instance;
    // The scene's CastlesManager, for callers that cannot do without one: a missing one stops
    // the program with its name (engine::Require).
    static CastlesManager& Get() { return engine::Require(instance, "CastlesManager"); }
    // Null without one: only for callers that also run in scenes without it.
    static CastlesManager* Find() { return instance.get(); }

    // --- Castles and set-up ---
    std::vector<CastleBlock*> playerCastleBlocks;  // index 0 = bottom block
    std::vector<CastleBlock*> enemyCastleBlocks;
    Castle* playerCastle = nullptr;
    Castle* enemyCastle = nullptr;
    engine::Transform* playerCastleAttackersTarget = nullptr;
    engine::Transform* enemyCastleAttackersTarget = nullptr;
    engine::Transform* playerCanvas = nullptr;
    engine::Transform* enemyCanvas = nullptr;
    engine::ParticleSystem* castleUpgradePlayer = nullptr;
    engine::ParticleSystem* castleUpgradeEnemy = nullptr;
    engine::RoutineHandle castleSetterNumerator;
    float PlayerCastleBrickValue = 1.f;
    float enemyCastleBrickValue = 1.f;
    bool settedToTrueRP = false;
    bool settedToTrueRE = false;
    // coinsPerKill x the castle's living characters + coinsPerWin; a third is a loss's payout.
    int maxLevelCoin = 0;

    // --- Health ---
    float playerHealth = 0.f;
    float playerStartHP = 0.f;
    float enemyHealth = 0.f;
    float enemyStartHp = 0.f;
    float healthDecreaseSpeed = 0.f;
    engine::ui::Image* playerHealthBar = nullptr;
    engine::ui::Image* enemyHealthBar = nullptr;
    engine::ui::Image* playerWhiteBlink = nullptr;
    engine::ui::Image* enemyWhiteBlink = nullptr;
    engine::ui::Text* playerhpText = nullptr;
    engine::ui::Text* enemyhpText = nullptr;
    CustomPopUp* playerPopUp = nullptr;
    CustomPopUp* enemyPopUp = nullptr;
    engine::Vector4 playerAlphaColor{1.f, 1.f, 1.f, 1.f};
    engine::Vector4 enemyAlphaColor{1.f, 1.f, 1.f, 1.f};
    engine::RoutineHandle playerHealthNumerator;
    engine::RoutineHandle enemyHealthNumerator;

    // --- The player's aim and preview ---
    engine::GameObject* playerAimPoint = nullptr;
    engine::GameObject* targetPlayer = nullptr;
    engine::GameObject* startPoint = nullptr;
    engine::GameObject* dotsParent = nullptr;
    Indicator* indicator = nullptr;
    engine::LineRenderer* lineRenderer = nullptr;
    float heightPlayer = 0.f;
    float normalizedHeightPlayer = 0.f;
    engine::GameObject* dot = nullptr;
    // Builds one dot like `dot` (objects are copied by running their builder).
    engine::Template dotTemplate;
    engine::GameObject* endSphere = nullptr;
    std::vector<engine::Transform*> dots;
    int splits = 5;
    std::vector<engine::Vector3> pathVertsList;
    float LHeight = 0.f;
    engine::Vector3 maxHeight{0.f};
    engine::Vector3 mousePos{0.f};
    engine::Vector3 dotsLocalScale{1.f};
    engine::Transform* camTransform = nullptr;
    uint32_t rayLayer = 0;  // "EnemyObjects" and "Ground"
    float radius = 0.5f;
    float maxX = 0.f, minX = 0.f, maxZ = 0.f, minZ = 0.f;
    float aimFollowSpeed = 0.f;
    bool isSwitchingEnded = false;

    // --- The opponent's aim ---
    engine::GameObject* enemyAimPoint = nullptr;
    engine::GameObject* targetEnemy = nullptr;
    engine::GameObject* enemyAimPointTmp = nullptr;
    float heightAI = 0.f;
    float normalizedHeightAI = 0.f;
    PlayerType turn = PlayerType::AI;
    // What the opponent's target glides to during one aim (an attacker or enemyAimPointTmp),
    // and where it was last seen (a dead attacker is followed no further).
    engine::Ref<engine::GameObject> enemyAimSource;
    engine::Vector3 enemyAimSourcePosition{0.f};

    // --- Opponent abilities, shields, explosives ---
    float timeToSendArmy = 0.f;
    float sendArmyTimer = 0.f;
    float timeToSetExplosives = 0.f;
    float setExplosivesTimer = 0.f;
    float charactersEnableShieldTimer = 0.f;
    int explosivesCount = 0;
    int useShieldProbability = 0;
    bool explosivePressed = false;
    bool hasPlayerActivatedExplosives = false;
    bool hasEnemyActivatedExplosives = false;
    engine::Vector3 explosivesTargetPlayer{0.f};
    bool ForceEnemyUsingAttackers = false;
    engine::Transform* playerSheild = nullptr;
    engine::Transform* enemySheild = nullptr;
    // The opponent's castle-health check (it may raise the castle shield): the countdown to
    // the next check and the health seen at the last one.
    float castleHealthCheckTimer = 0.f;
    float enemyCheckedHealth = 0.f;
    // The opponent's heal clock.
    float timeToHeal = 0.f;
    float healTimer = 0.f;
    // The opponent's log clock.
    float timeToLaunchLog = 0.f;
    float launchLogTimer = 0.f;

    // The opponent's unit dispatch when its army clock runs out (CastlesManagerArmy.cpp).
    void CheckSendArmyBooster();

    // Damage the castle of the side opposite to `source` by `amount` bricks.
    void SetCastleHealth(PlayerType source, float amount) override;
    // A signed change of the health of `castle`'s castle; a castle at 0 takes no more changes.
    // Its fall ends the match and releases its bricks; its bar runs to the new figure.
    void SetHealth(PlayerType castle, float value) override;
    float Health(PlayerType castle) const override {
        return castle == PlayerType::Player ? playerHealth : enemyHealth;
    }
    float StartHealth(PlayerType castle) const {
        return castle == PlayerType::Player ? playerStartHP : enemyStartHp;
    }
    Castle* CastleOf(PlayerType side) const {
        return side == PlayerType::Player ? playerCastle : enemyCastle;
    }
    void SetPlayerHealth(float value) { SetHealth(PlayerType::Player, value); }
    void SetEnemyHealth(float value) { SetHealth(PlayerType::AI, value); }
    // The match is over (isWin: the opponent's castle fell).
    void EndGame(bool isWin);
    // Takes the end's figures into MatchStats::current once: the bricks each castle lost and a
    // last health sample. The castles do it on the first frame after the end; a reader that
    // reports at the end (the headless report, a timed-out match) may ask first.
    void RecordMatchEnd();
    // Bricks of `side`'s castle knocked loose, being cleared, or gone.
    int FallenBricks(PlayerType side) const;
    // Each castle's health as a share of its start health.
    HealthTrace::Sample HealthShares() const;
    // Whether a loose brick's landing is heard: while a castle collapses one landing in a
    // quarter second is, so the collapse's own roar stays on top of a few knocks, not dozens.
    bool BrickLandHeard();
    // Writes both health figures (truncated toward zero).
    void SetHPText();

    // Raises both castles to their levels. isUp: an upgrade in the menu (effects, pop-ins;
    // health and timers unchanged).
    void SetCastles(bool isUp);
    // Both castles' health displays from the start of the match.
    void ShowHealthDisplays();
    // A target on the castle opposite to `source` for middle archers: a random archer's node on
    // any block but the top one, else the castle's fixed target.
    engine::Transform* GetBlockPosition(PlayerType source) override;
    void UpgradeArchersGear(PlayerType source);
    void RemoveBlockArcher(Player* p) override;
    // Wakes (true) or settles (false) the archers' bodies of one castle; true at most once per
    // shot of that side.
    void EnablePlayersRigidBody(PlayerType source, bool setTo) override;
    void PlayUpgradeCastleEffect();
    // Joins the six input events of the InputManager (leaves them when disabled).
    void SetSubscribers() override;
    // Any block of the side's castle has an active archer.
    bool IsThereActivePlayers(PlayerType source) const override;
    // Removes every archer's explosive effect (end of the match).
    void DisableExplosives();

    // The blocks of a side.
    std::vector<CastleBlock*>& Blocks(PlayerType side) { return Side(side).blocks; }
    const std::vector<CastleBlock*>& Blocks(PlayerType side) const {
        return side == PlayerType::Player ? playerCastleBlocks : enemyCastleBlocks;
    }

    // --- The aim (CastlesManagerAim.cpp) ---
    void InputDownPlayer(float x, float y);
    void InputDragPlayer(float x, float y);
    void InputUpPlayer(float x, float y);
    void InputCancelPlayer(float x, float y);
    void InputDownAI(float x, float y);
    void InputDragAI(float x, float y);
    void InputUpAI(float x, float y);
    void DisableIndicator() override;
    void WarnAtLanding() override;
    engine::GameObject* LandingMarker() const override { return endSphere; }
    engine::GameObject* AimPoint(PlayerType side) const override {
        return side == PlayerType::Player ? playerAimPoint : enemyAimPoint;
    }
    engine::GameObject* AimTarget(PlayerType side) const override {
        return side == PlayerType::Player ? targetPlayer : targetEnemy;
    }
    engine::Transform* AttackersTarget(PlayerType castle) const override {
        return castle == PlayerType::Player ? playerCastleAttackersTarget
                                            : enemyCastleAttackersTarget;
    }
    void CalculateTrajectory();
    void SetPositions();
    engine::Vector3 MaxHeight() const;
    engine::Vector3 GetTargetFromCastle(PlayerType source);
    engine::Transform* GetAttackerTarget(PlayerType source);

    // Shields, explosives, healing and the army dispatch are abilities: the opponent's clocks
    // and the HUD's buttons use them through their rows (game/core/Abilities.h).

    // --- Castle shields (CastlesManagerShields.cpp) ---
    // Shows (raises) or hides the dome over `side`'s castle. Raising a dome that is up changes
    // nothing.
    void CastleShieldEnabled(PlayerType side, bool IsEnabled);
    // The node of `side`'s dome.
    engine::Transform* ShieldNode(PlayerType side) const {
        return side == PlayerType::Player ? playerSheild : enemySheild;
    }
    void PlayerCastleShieldEnabled(bool IsEnabled) {
        CastleShieldEnabled(PlayerType::Player, IsEnabled);
    }
    void EnemyCastleShieldEnabled(bool IsEnabled) {
        CastleShieldEnabled(PlayerType::AI, IsEnabled);
    }
    // The opponent's chance, from its level on, to raise its dome: useShieldProbability out of 10.
    void CheckForEnemyShield();
    // Whether `side`'s dome is up, and the seconds it has left.
    bool IsCastleShieldUp(PlayerType side) const;
    float CastleShieldRemaining(PlayerType side) const;

    // --- Explosives (CastlesManagerExplosives.cpp) ---
    // The player's request: arms at once and shoots by itself when the player is not aiming,
    // else waits for the current aim to end.
    void ControlExplosive() override;
    // Arms the archers of every able block of `source`'s castle for its next shot.
    void SetExplosives(PlayerType source) override;
    // A second arming before the player's shot is refused; the opponent may always.
    bool CanActivateExplosives(PlayerType source) const override;
    // The opponent's try at each aim: arms explosivesCount times when its level and clock allow.
    void CheckExplosivesBooster();
    // The blast of an explosive arrow at `at`: every intact brick of `sideHit` within `radius`
    // is thrown loose (with `brickForce`), every walking character of that side within it is
    // pushed and hurt as a flying brick would (but `spared`, already struck by the arrow).
    // Castle archers are left to the bricks. Returns the bricks thrown.
    int ExplosionBlast(PlayerType sideHit, const engine::Vector3& at, float radius,
                       float brickForce, const StruckUnit* spared = nullptr) override;

    // The opponent's defence clocks, run each frame of a match with the others: a look at its
    // castle after hits (which may raise its dome), shields for its walking characters, a heal.
    void OpponentDefence(float dt);
    // The opponent's log clock, run each frame of a match: from the level that opens it, a
    // log every timeToLaunchLog seconds.
    void OpponentLog(float dt);

    // --- Healing (CastlesManagerHeal.cpp) ---
    // Health a castle heal gives back, capped at the castle's start health.
    static constexpr float kCastleHealAmount = 30.f;
    // Puts back the fallen bricks of `source`'s most damaged block, shows the heal effect and
    // gives the castle kCastleHealAmount health (no more than its start health).
    void Heal(PlayerType source) override;
    // The health a heal of `side`'s castle would give back now: 0 at full health or once the
    // castle has fallen.
    float HealGain(PlayerType side) const;

  protected:
    void Awake() override;
    // The per-frame ability clocks (CastlesManagerAim.cpp).
    void Update() override;

  private:
    engine::Routine CastlesSetter(bool isUp);
    // The fields of one side's castle health and display. The sides differ only in the two
    // flags: which result the castle's fall means, and whether the castle can be healed above
    // its start health (the player's only), in which case the bar stops at full.
    struct CastleSide {
        float& health;
        float& startHealth;
        engine::ui::Image* bar;
        engine::ui::Image* whiteBlink;
        engine::Vector4 alphaColor;
        CustomPopUp* popUp;
        engine::Transform* canvas;
        std::vector<CastleBlock*>& blocks;
        engine::RoutineHandle& barRoutine;
        float& brickValue;   // health a brick of it is worth
        bool& archersWoken;  // its archers' bodies woken in this shot
        bool fallIsWin;
        bool canBeHealed;
    };
    CastleSide Side(PlayerType castle);
    float collapseUntil_ = -1.f;     // match time the thinning of brick landings ends
    float lastCollapseLand_ = -1.f;  // match time of the last landing heard meanwhile
    // Runs the bar of `castle`'s castle to its health, blinking meanwhile.
    engine::Routine HealthAdjuster(PlayerType castle);
    void SetCastlesCanvases();
    void CreateDots();
    float BrickValue(PlayerType side);
};

}  // namespace game
