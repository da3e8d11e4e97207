/*
 * Finds the row that describes a unit kind and reads one side's match data through it. Of, PoolOf
 * and CountOf turn the side into an index and apply the row's member pointers to the GameManager,
 * which owns the data.
 */
#include "game/units/UnitKinds.h"

#include "engine/base/Check.h"
#include "engine/core/GameObject.h"
#include "game/units/Player.h"

namespace game {

namespace {
// Made at load time (constant initialisation), in the order the pools are made.
const UnitKind* const kRows[] = {&kAttackerKind, &kMiddleArcherKind, &kGiantKind, &kCannoneerKind,
                                 &kCastleArcherKind};
}  // namespace

std::span<const UnitKind* const> UnitKinds() {
    return kRows;
}

const UnitKind& UnitKindOf(CharacterType kind) {
    for (const UnitKind* k : kRows)
        if (k->kind == kind) return *k;
    KF_CHECK(false, "every CharacterType has a row in UnitKinds");
    return kCastleArcherKind;
}

bool IsFreeMember(const Player* p) {
    return p && !p->enabled() && !p->gameObject().activeSelf();
}

engine::Vector3 Ahead(PlayerType side) {
    return side == PlayerType::Player ? engine::math::kForward : -engine::math::kForward;
}

float StopDistanceBefore(TargetType tt) {
    return tt == TargetType::Giant ? 2.2f : GlobalSettings::Get().characterStopDistance;
}

UnitSide UnitKind::Of(GameManager& gm, PlayerType side) const {
    const size_t i = SideIndex(side);
    // Pool, count and sender are references into gm, so writes through them change the match.
    // Their member pointers must be set in the row; only the anchor may be null.
    return {gm.*pools[i], gm.*counts[i], gm.*senders[i], anchors[i] ? gm.*anchors[i] : nullptr};
}

const std::vector<Player*>& UnitKind::PoolOf(const GameManager& gm, PlayerType side) const {
    return gm.*pools[SideIndex(side)];
}

int UnitKind::CountOf(const GameManager& gm, PlayerType side) const {
    return gm.*counts[SideIndex(side)];
}

}  // namespace game
