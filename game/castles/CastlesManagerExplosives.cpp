// Explosive arrows: the player's request and the opponent's try, arming a castle's archers for
// one shot, and the blast an armed arrow sets off where it lands.
#include <algorithm>
#include <vector>

#include "engine/base/Check.h"
#include "engine/base/SmallVector.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/castles/CastleBlock.h"
#include "game/castles/CastleBrick.h"
#include "game/castles/CastlesManager.h"
#include "game/core/GameManager.h"
#include "game/core/MatchStats.h"
#include "game/core/PhysicsLayers.h"
#include "game/shooting/Indicator.h"
#include "game/shooting/InputManager.h"
#include "game/units/Player.h"

namespace game {

namespace {

// The share of the direct hit's push that a brick at the blast's centre gets.
constexpr float kBlastShare = 0.3f;

// The colliders a blast reaches, kept from blast to blast so that a blast allocates nothing.
std::vector<engine::Collider*> gBlastHits = [] {
    std::vector<engine::Collider*> v;
    v.reserve(512);  // room for a blow into a full castle from the start
    return v;
}();

// Arms the able blocks of one side; true when any archer was armed.
bool Arm(std::vector<CastleBlock*>& blocks, bool playerSide) {
    bool armed = false;
    for (CastleBlock* b : blocks) {
        if (!b || !b->gameObject().activeInHierarchy()) continue;
        if (playerSide && b->maxCapacity <= 0) continue;
        if (!b->IsPlayersAbleToActivateExplosives()) continue;
        b->ActivatePlayerExplosive();
        armed = true;
    }
    return armed;
}

}  // namespace

void CastlesManager::ControlExplosive() {
    // The landing marker shows from a release until the reload is over, and a press may aim
    // meanwhile: the armed shot waits for both.
    InputManager& im = InputManager::Get();
    if ((indicator && indicator->showing()) || (im.isAlreadyDown)) {
        explosivePressed = true;
        return;
    }
    SetExplosives(PlayerType::Player);
    im.StartExplosivesInput();
}

void CastlesManager::SetExplosives(PlayerType source) {
    if (source == PlayerType::AI) {
        if (Arm(enemyCastleBlocks, false)) {
            hasEnemyActivatedExplosives = true;
            ++MatchStats::current.of(PlayerType::AI).explosives;
        }
        return;
    }
    const bool wasArmed = hasPlayerActivatedExplosives;
    if (!Arm(playerCastleBlocks, true)) return;
    hasPlayerActivatedExplosives = true;
    // The point is chosen once per arming; the release clears it.
    if (explosivesTargetPlayer == engine::Vector3(0.f))
        explosivesTargetPlayer = GetTargetFromCastle(PlayerType::Player);
    if (!wasArmed) ++MatchStats::current.of(PlayerType::Player).explosives;
}

bool CastlesManager::CanActivateExplosives(PlayerType source) const {
    return source == PlayerType::AI || !hasPlayerActivatedExplosives;
}

void CastlesManager::CheckExplosivesBooster() {
    GameManager& gm = GameManager::Get();
    if (!gm.CanUseExplosiveArrowsBooster() || setExplosivesTimer > 0.f) return;
    // Repeated arming falls on the same archers; the volley counts once.
    bool armed = false;
    for (int i = 0; i < explosivesCount; ++i)
        armed = Arm(enemyCastleBlocks, false) || armed;
    if (armed) {
        hasEnemyActivatedExplosives = true;
        ++MatchStats::current.of(PlayerType::AI).explosives;
        NoteOpponentClock(kStatExplosives, timeToSetExplosives);
    }
    setExplosivesTimer = timeToSetExplosives;
}

int CastlesManager::ExplosionBlast(PlayerType sideHit, const engine::Vector3& at, float radius,
                                   float brickForce, const StruckUnit* spared) {
    const int mask = static_cast<int>(layer::Mask(layer::ObjectsOf(sideHit)));
    int thrown = 0;
    engine::SmallVector<Player*, 16> struck;
    // The list is taken out of its keeping while in use: a blast set off by this one's
    // pushes gets a list of its own.
    std::vector<engine::Collider*> hits = std::move(gBlastHits);
    engine::Physics::OverlapSphere(at, radius, hits, mask);
    for (engine::Collider* c : hits) {
        engine::GameObject& o = c->gameObject();
        if (o.CompareTag("Brick")) {
            CastleBrick* brick = o.GetComponent<CastleBrick>();
            // Only intact bricks: one already loose has had its push.
            if (!brick || !brick->enabled() || !brick->rb || !brick->rb->isKinematic()) continue;
            // The push fades with the distance and stays well below the direct hit's, so the
            // blast breaks a hole and tumbles its bricks rather than scattering the castle.
            const float d = glm::length(o.transform().position() - at);
            const float falloff = std::clamp(1.f - d / std::max(radius, 1e-3f), 0.f, 1.f);
            brick->GetExplosionDamage(brickForce * kBlastShare * falloff, at, radius);
            o.layer = layer::Ground;  // loose now: out of the arrows' reach
            ++thrown;
        } else if (o.CompareTag("Player")) {
            Player* p = o.GetComponentInParent<Player>();
            // Castle archers ride out a blast on their storey: only what it throws loose can
            // knock them down.
            if (!p || p == spared || p->isCastleArcher() ||
                std::find(struck.begin(), struck.end(), p) != struck.end())
                continue;
            struck.push_back(p);
            p->GetBrickDamage(at);
        }
    }
    gBlastHits = std::move(hits);
    return thrown;
}

}  // namespace game
