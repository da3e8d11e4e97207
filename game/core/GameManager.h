#pragma once

#include <vector>

#include "engine/base/SmallVector.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/routine/Routine.h"
#include "game/core/AISettings.h"
#include "game/core/MatchSeams.h"
#include "game/core/Types.h"

namespace game {

class Player;
class Log;

// The answer of a target question: the target's node, its index in its pool list (666 / 696 for
// the opponent's / the player's castle, 108 for a giant's empty shield target) and its kind.
inline constexpr int kEnemyCastleTargetId = 666;
inline constexpr int kPlayerCastleTargetId = 696;
inline constexpr int kShieldTargetId = 108;
constexpr int CastleTargetId(PlayerType castle) {
    return castle == PlayerType::Player ? kPlayerCastleTargetId : kEnemyCastleTargetId;
}
struct AttackersContainer {
    engine::Transform* player = nullptr;
    int id = 0;
    TargetType tt = TargetType::Castle;
    void Clear() { *this = AttackersContainer{}; }
};

// A formation slot of the middle archers; index 99 marks a free slot.
struct PositionsContainer {
    int index = 99;
    engine::Vector3 position{0.f};  // local to the archers' stop point
};

// The match controller of the game scene: progression values, the units on the field and the
// life of one match (prepare, start, end). GlobalSettings, CastlesManager and LevelManager are
// created before it.
class GameManager : public engine::Component {
  public:
    static inline engine::Ref<GameManager> instance;
    // The scene's GameManager, for callers that cannot do without one: a missing one stops
    // the program with its name (engine::Require).
    static GameManager& Get() { return engine::Require(instance, "GameManager"); }
    // Null without one: only for callers that also run in scenes without it.
    static GameManager* Find() { return instance.get(); }
    // The subsystems this controller calls; see MatchSeams.
    static inline MatchSeams seams;

    // Preparation, start and end of the match.
    engine::Routine GameStartManager();
    void StartGame();
    void EndGame(bool win);
    // The player left a running match from the pause menu (`how`: "quit" or "restart"): the
    // match is over for analytics, with that as its result, and nothing is paid or saved.
    void LeaveMatch(const char* how);
    engine::Routine End(bool win, float delay);

    // Economy.
    void LoadData();
    // The progression record alone; joins an open transaction. Prefer SaveProgress.
    bool SaveData();
    // The one way progress is saved outside the match end: both records in one transaction
    // (see framework::SaveTogether). False when it did not reach the disk.
    bool SaveProgress();
    // A purchase was made: progress is saved shortly, once for a run of purchases.
    void PurchaseMade();
    static constexpr float kPurchaseSaveDelay = 0.5f;
    // The coins of the last record saved: what the next match starts from.
    int savedCoins() const { return savedCoins_; }
    void IncreaseCoins(CoinsResource resource);
    bool CanUpgradeCastle() const;
    bool CanUpgradeHealth() const;
    bool CanUpgradeArrows() const;
    bool CanUpgradeArchersCount() const;
    void UpgradeCastle();
    void UpgradeHealth();
    void UpgradeArrows();
    void UpgradeArchersCount();
    int GetCastleLevel(PlayerType side) const;
    float GetHealthLevel() const { return static_cast<float>(healthLevel); }

    int GetPlayerLayer() const;
    int GetEnemyLayer() const;
    // Index of the unit in its side's attacker list, -1 when absent.
    int GetMyIndex(const Player* unit, PlayerType side) const;

    // --- Units on the field: targets (GameManagerTargets.cpp) ---

    // The next target of a walking unit of side `source` and kind `sourceCharacterType`. The
    // answer is `ac`, overwritten by the next call: copy it at once (Player.SetTarget).
    AttackersContainer& GetTarget(PlayerType source, CharacterType sourceCharacterType);
    // The point a middle archer or cannoneer of `source` shoots at; none when nothing is left
    // and `shootToCastle` is clear.
    engine::Transform* GetMiddleArcherTarget(PlayerType source, bool shootToCastle);
    // Whether a remembered target of a `source` unit can still be hurt.
    bool CanDamageTarget(PlayerType source, int id, TargetType targetType) const;
    // A sword blow of a `source` unit on the unit `id` of the other side.
    void DamageTarget(PlayerType source, int id, float damage, TargetType targetType);
    // Makes the other side's units of one kind re-choose after `source` sent units.
    void UpdateAttackersTarget(PlayerType source, CharacterType updateFor);
    // A unit has vanished at the end of its death: frees its count (and stand slot).
    void ClearAttacker(PlayerType type, CharacterType characterType, int archerIndex);
    void AddPlayer(Player* p);
    bool CheckPlayer(const Player* p, int index) const;
    bool CanEnemyShootOnAttackers() const { return activeAttackersCountPlayer > 0; }
    // The side's pool list of one unit kind, and its active count (castle archers have
    // neither: an empty list and a zero).
    const std::vector<Player*>& UnitsOf(PlayerType side, CharacterType kind) const;
    int ActiveCount(PlayerType side, CharacterType kind) const;
    // The side's counter of one unit kind, for the bookkeeping of sends and deaths; null for
    // the castle archers, which are not counted.
    int* ActiveCounter(PlayerType side, CharacterType kind);

    // --- Units on the field: pools and sending (GameManagerUnits.cpp) ---

    // Creates every unit pool once, at match set-up; nothing is created during the match.
    void InitializeAttackers();
    // The one send of every unit kind, for both sides: starts the kind's send with free
    // members of the side's pool (its row in game/units/UnitKinds.h says how many, from where
    // and under which rule); true when a send was started. No level gate and no energy: the
    // HUD and the opponent's clocks decide when to ask.
    bool Send(CharacterType kind, PlayerType side);
    // The side counts fewer of the kind than the HUD's limit (10 attackers, 2 giants, 5 middle
    // archers on the field; 5 cannoneers ever sent).
    bool CanSend(CharacterType kind, PlayerType side) const;
    // The army is open from minLevelToActivateAttackers on.
    bool CanUseAttackersBooster() const;
    // Sends an army when the level opens it and the side has room; true when one was sent.
    bool SendAttackers(PlayerType source);

    // The seed's names of the sends and their limits.
    bool CanUseAttackers(PlayerType source) const {
        return CanSend(CharacterType::Attacker, source);
    }
    bool SendArmy(PlayerType source) { return Send(CharacterType::Attacker, source); }
    bool CanSendGiants(PlayerType type) const { return CanSend(CharacterType::Giant, type); }
    bool SendGiant(PlayerType source) { return Send(CharacterType::Giant, source); }
    bool CanSendArchers(PlayerType type) const {
        return CanSend(CharacterType::MiddleArcher, type);
    }
    bool SendArchers(PlayerType source) { return Send(CharacterType::MiddleArcher, source); }
    bool CanUseCannonier(PlayerType source) const {
        return CanSend(CharacterType::Cannonier, source);
    }
    bool SendCannoneers(PlayerType source) { return Send(CharacterType::Cannonier, source); }
    bool CanSendBoss() const { return false; }
    // Puts the side's log at its start point and launches it; true when the side has a log.
    bool LaunchLog(PlayerType source);
    Log* LogOf(PlayerType side) const { return side == PlayerType::Player ? logPlayer : logEnemy; }
    // The opponent's preset for the difficulty in force (beginner for anything outside 0..3).
    const AISettings& GetAIDifficulty() const;

    // --- Abilities of both sides (GameManagerAbilities.cpp) ---
    // Level gates: the level number has reached the setting's minimum level (the army's is
    // with the units above).
    bool CanUseCastleShieldBooster() const;
    bool CanUseExplosiveArrowsBooster() const;
    bool CanUseHealBooster() const;
    // The opponent's log, from minLevelToActivateLog on (the player's is always open).
    bool CanUseLogBooster() const;
    // Raises (or drops) the shields of `type`'s walking characters: every available one in the
    // side's attacker, middle-archer and giant lists. A raise (re)starts the side's timer,
    // which drops them attackerShieldDuration seconds later.
    void SetShield(PlayerType type, bool enable);
    engine::Routine AttackerShieldTimer(PlayerType source);
    // Heals every available walking character of `source` by healAmount.
    void Heal(PlayerType source);

    int playerLevelStartCastleLevel = 0, enemyLevelStartCastleLevel = 0;
    int castleLevel = 0, healthLevel = 0, arrowsLevel = 0;
    int castleMaxLevel = 0, healthMaxLevel = 0, arrowsMaxLevel = 0;
    int coins = 0;
    int castlePriceIncreaseValue = 0, healthPriceIncreaseValue = 0, arrowsPriceIncreaseValue = 0;
    float arrowDamageGame = 0.f, arrowDamageUI = 0.f;
    // The opponent's arrow damage: that of arrows kept level with its own castle. It never
    // follows the player's arrows, so buying arrows cannot make the opponent hit harder.
    float enemyArrowDamageGame = 0.f;
    float charactersHealth = 0.f;
    int castleUpgradePrice = 0, healthUpgradePrice = 0, arrowsUpgradePrice = 0;
    std::vector<Player*> playerAttackers, enemyAttackers, playerGiants, enemyGiants, playerArchers,
        enemyArchers, playerCannoneers, enemyCannoneers;
    engine::RoutineHandle playerAttackersNumerator, enemyAttackersNumerator;
    AttackersContainer ac;  // the shared answer of GetTarget
    engine::Transform *attakersPlayerParent = nullptr, *attakersEnemyParent = nullptr,
                      *giantPlayerParent = nullptr, *giantEnemyParent = nullptr,
                      *archersPlayerParent = nullptr, *archersEnemyParent = nullptr,
                      *playerLogStartPosition = nullptr, *enemyLogStartPosition = nullptr,
                      *PlayerMiddleArchersStopPostion = nullptr,
                      *EnemyMiddleArchersStopPostion = nullptr,
                      *PlayerCannoneersSpawnPostion = nullptr,
                      *EnemyCannoneersSpawnPostion = nullptr;
    int activeAttackersCountPlayer = 0, activeAttackersCountEnemy = 0;
    int activeMiddleArchersCountPlayer = 0, activeMiddleArchersCountEnemy = 0;
    int activeGiantCountPlayer = 0, activeGiantCountEnemy = 0;
    int activeCannoneerCountPlayer = 0, activeCannoneerCountEnemy = 0;
    std::vector<PositionsContainer> archersPositionContainerPlayer, archersPositionContainerEnemy;
    Log *logPlayer = nullptr, *logEnemy = nullptr;
    int difficulty = 0;
    bool isGameStarted = false;
    int levelCoins = 0;
    int enemyCastleLevel = 0;
    engine::RoutineHandle loading;
    engine::RoutineHandle playerGiantSender, enemyGiantSender, playerArchersSender,
        enemyArchersSender, playerCannoneersSender, enemyCannoneersSender;
    float attackeArmyDistance = 10.f;
    engine::RoutineHandle playerAttackersShieldNumerator, enemyAttackersShieldNumerator;

    // One side's share of the fields above that come in pairs, so code for "this side" reads the
    // same way for both (a unit kind's pools, counts, senders and anchors are read through its
    // row, game/units/UnitKinds.h).
    struct MatchSide {
        int& castleLevel;
        float& arrowDamage;  // of the side's arrows in the match
        engine::Transform* logStart;
        engine::Transform* standLine;                 // where the middle archers stop
        std::vector<PositionsContainer>& standSlots;  // their places on it
        engine::RoutineHandle& shieldTimer;           // drops the units' shields
    };
    MatchSide Side(PlayerType side);

    // The progression was loaded in this scene, so saving it keeps the player's values.
    bool dataLoaded() const { return dataLoaded_; }
    // The preparation has run to its end (the before-game screen waits for the player).
    bool prepared() const { return prepared_; }
    // The match has ended: from then on nothing changes its result or the castles' health.
    bool matchEnded() const { return matchEnded_; }

  protected:
    void Awake() override;
    void Update() override;
    void OnApplicationQuit() override;
    void OnApplicationPause() override;

  private:
    // A side's log from its template, hidden and disabled; null without a template.
    Log* MakeLog(const engine::Template& t, PlayerType side);
    void FillArcherSlots(std::vector<PositionsContainer>& slots);
    void SettleField(bool win);
    void DamagesFromLevel();
    int SavedLevelNumber() const;
    std::string ProgressNote(int level) const;
    // The ended match's level and coins in one transaction, once (after the end delay, or at
    // a quit during it).
    bool SaveMatchEnd(bool openPanel);

    bool endPending_ = false, endWin_ = false;
    bool endSavedEarly_ = false;   // the pending end was saved at a pause; its panel is due
    float purchaseSaveIn_ = -1.f;  // seconds until the purchases are saved; <0 none pending
    int savedCoins_ = 0;
    bool dataLoaded_ = false;
    bool prepared_ = false;
    bool matchEnded_ = false;
};

}  // namespace game
