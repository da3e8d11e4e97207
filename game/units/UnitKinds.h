#pragma once

#include <array>
#include <span>
#include <vector>

#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "game/core/GameManager.h"
#include "game/core/GlobalSettings.h"
#include "game/core/MatchStats.h"
#include "game/core/Types.h"
#include "game/units/Character.h"

namespace game {

class Player;

// One side's share of a unit kind: views over the match controller's fields, so a send or a
// count reads the same way for both sides.
struct UnitSide {
    std::vector<Player*>& pool;     // every member, made at match set-up
    int& count;                     // on the field (cannoneers: ever sent)
    engine::RoutineHandle& sender;  // the send running now
    engine::Transform* anchor;      // where a send starts (null: the scene has none)
};

// A kind of character: one row per CharacterType, read by the match controller (pools,
// sending, counts), by Player (speeds and its per-frame behaviour) and by the HUD and tests.
// Adding a kind is a row in UnitKinds.cpp and a file of its own (game/units/Kind*.cpp) with its
// send and its behaviour. Arrays of two are by side: [Player, AI].
struct UnitKind {
    CharacterType kind;
    const char* name;  // as the log and the report write it

    // --- Sending (the castle archers stand on their blocks: not sent, no pool) ---
    bool sent = false;
    CardType card = CardType::Army;  // the HUD's card that sends it
    // The HUD offers a send while the side counts fewer than this.
    int activeLimit = 0;
    // Members made per side at match set-up; 0: the settings' attackersMaxCount.
    int poolPerSide = 0;
    // A member's myBlock is its index in the pool (the stand slot it keeps); else 0.
    bool blockIsPoolIndex = false;
    std::array<engine::Template GlobalSettings::*, 2> templates{};
    std::array<const char*, 2> templateNames{};
    std::array<std::vector<Player*> GameManager::*, 2> pools{};
    std::array<int GameManager::*, 2> counts{};
    std::array<engine::RoutineHandle GameManager::*, 2> senders{};
    std::array<engine::Transform * GameManager::*, 2> anchors{};
    int SideStats::*sentStat = nullptr;  // the report's count of sends
    // The count is of members on the field, and falls as one goes back to its pool; else it is
    // of every member ever sent, and only rises.
    bool countsTheLiving = true;
    // A member of the side back in its pool (at the end of its death): the kind's own
    // bookkeeping, after the count. `member` is its myBlock.
    void (*backInPool)(GameManager&, PlayerType side, int member) = nullptr;
    // Whether a send of the side can go now: free members, and the kind's own rule.
    bool (*ready)(const GameManager&, PlayerType side) = nullptr;
    // The send: places free members and brings them onto the field (the side's sender).
    engine::Routine (*activate)(GameManager&, PlayerType side) = nullptr;

    // --- Behaviour ---
    // Player runs what every kind shares and calls these at the points named; a null hook: the
    // kind has nothing of its own there. Each kind's hooks are in its own file.
    // Speeds a member takes at each Initialize: Character field <- setting (null: unused).
    std::array<float Character::*, 2> speedFields{};
    std::array<float GlobalSettings::*, 2> speedSettings{};
    float damageTaken = 1.f;  // a hit's damage is multiplied by this
    float popInHold = 0.f;    // seconds a member stands after its pop-in before it moves
    // Dead: the body comes loose at once and sinks into the ground before it shrinks; else it
    // lies for 2 s and shrinks where it fell.
    bool sinksWhenDead = false;
    bool idlesWhenEnabled = true;    // takes the idle pose when its component comes on
    bool barShowsHits = true;        // its health bar follows each hit
    bool agentOffWhenFrozen = true;  // DisableCharacter stops its agent
    bool stepsRaiseDust = false;     // its footstep events play the walking effect
    // Initialize, after the speeds and the body material: the kind's own set-up.
    void (*setUp)(Player&) = nullptr;
    // SetCharacterWeapons: arms it with the gear of model index `gear`.
    void (*arm)(Player&, int gear) = nullptr;
    // When its component comes on, before the target clock starts; and when it goes off.
    void (*enabled)(Player&) = nullptr;
    void (*disabled)(Player&) = nullptr;
    // Its part of Player::Update, each frame while it is enabled and not falling.
    void (*update)(Player&) = nullptr;
    // Every 2 s while it lives (ControlTarget), before the fall check is armed again.
    void (*think)(Player&) = nullptr;
    // SetTarget has taken a target of type `tt`: the kind's stop distance and timers.
    void (*targetTaken)(Player&, TargetType tt) = nullptr;
    // UpdateTarget in place of the usual check and new target (shield already dropped).
    void (*retarget)(Player&) = nullptr;
    // A killing hit, before Die.
    void (*fallen)(Player&) = nullptr;
    // SetCharacterShield(true) after the flag is set; DisableCharacterShield.
    void (*shieldUp)(Player&) = nullptr;
    void (*shieldDown)(Player&) = nullptr;

    // The side's pool, count, sender and anchor.
    UnitSide Of(GameManager& gm, PlayerType side) const;
    const std::vector<Player*>& PoolOf(const GameManager& gm, PlayerType side) const;
    int CountOf(const GameManager& gm, PlayerType side) const;
};

// The rows, in the order the pools are made at match set-up (the order units are created in,
// which the seeded replays depend on): attackers, middle archers, giants, cannoneers; the
// castle archers' row last.
std::span<const UnitKind* const> UnitKinds();
// The row of `kind`.
const UnitKind& UnitKindOf(CharacterType kind);

// A pooled member that may be sent: component disabled and object hidden.
bool IsFreeMember(const Player* p);

// The way a side's units face and go: toward the other side's castle.
engine::Vector3 Ahead(PlayerType side);

// How far short of a target of type `tt` a walking unit stops: the settings'
// characterStopDistance, nearer to a giant.
float StopDistanceBefore(TargetType tt);

// The rows of game/units/Kind*.cpp.
extern const UnitKind kAttackerKind, kMiddleArcherKind, kGiantKind, kCannoneerKind,
    kCastleArcherKind;

}  // namespace game
