// The castle archers' shot: draw on press, hold the draw while aiming, loose every arrow at the
// side's target point on release. Both sides share the behaviour; only the events differ.
#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/anim/Constraints.h"
#include "engine/base/Check.h"
#include "engine/time/Time.h"
#include "game/core/CastleControl.h"
#include "game/core/MatchStats.h"
#include "game/shooting/Arrow.h"
#include "game/units/Player.h"

namespace game {

using engine::Vector3;

namespace {

// The draw reaches this share of the clip and is held there.
constexpr float kDrawHeld = 0.9f;
constexpr float kDrawSpeed = 2.5f;

}  // namespace

void Player::InputDown(float, float) {
    isMyTurn = true;
    timer = 0.f;
    if (bow && !bow->activeSelf()) bow->SetActive(true);
    if (IsShield) {
        IsShield = false;
        if (shield) shield->gameObject().SetActive(false);
    }
    NockProjectiles(true);
}

void Player::NockProjectiles(bool show) {
    for (Arrow* a : test) {
        // An arrow of the last volley still in the air finishes its flight; it comes back to
        // the hand once it has stopped and shrunk away.
        if (!a || a->IsFlying()) continue;
        a->gameObject().SetActive(show);
        a->SetArrow(false);
        a->SetArrowToHand(weaponArrowParent, Vector3(0.f), Arrow::HandRotation());
        if (a->gameObject().activeInHierarchy()) a->StartRoutine(a->EnableDisableParticeEffect());
    }
}

void Player::NockLanded() {
    for (Arrow* a : test) {
        // The last volley's arrows come back to the bow as each lands (or once it has shrunk
        // away), so a volley kept through the reload leaves with every arrow.
        if (!a || a->IsFlying() || (a->IsInHand() && a->gameObject().activeSelf())) continue;
        a->gameObject().SetActive(true);
        a->SetArrow(false);
        a->SetArrowToHand(weaponArrowParent, Vector3(0.f), Arrow::HandRotation());
        if (a->gameObject().activeInHierarchy()) a->StartRoutine(a->EnableDisableParticeEffect());
    }
}

void Player::InputDrag(float, float) {
    if (isMyTurn && isCastleArcher() && character.playerType == PlayerType::Player) NockLanded();
    if (aimConstraint && aimConstraint->weight != 1.f) SetAimWeight(1.f);
    if (timer <= 0.899f) timer = std::min(kDrawHeld, timer + kDrawSpeed * engine::Time::deltaTime);
    if (character.animator) character.animator->Play("ArrowAttack", 0, timer);
}

void Player::InputEnded(float, float) {
    CastleControl* cm = CastleControl::current.get();
    if (!KF_CHECK(cm != nullptr, "a castle archer shoots at the CastlesManager's target")) return;
    LooseDrawnArrows(cm->AimTarget(character.playerType));
}

// The bows are lowered with the arrows still in the hand.
void Player::InputCanceled(float, float) {
    LooseDrawnArrows(nullptr);
}

void Player::LooseDrawnArrows(engine::GameObject* aim) {
    if (aim) {
        const Vector3 t = aim->transform().position();
        const Vector3 start = transform().position();
        // Only the arrows drawn and still in the hand: one of the last volley that is flying,
        // or that landed while this aim went on, is not shot again from where it is.
        int loosed = 0;
        for (Arrow* a : test)
            if (a && a->IsInHand() && a->gameObject().activeInHierarchy()) {
                a->Shot(t, start, false, false);
                ++loosed;
            }
        MatchStats::current.of(character.playerType).arrowsLoosed += loosed;
    }
    if (character.animator) character.animator->SetInteger("State", 0);
    isMyTurn = false;
    SetAimWeight(0.f);
    timer = 0.f;
}

void Player::InputDownAI(float x, float y) {
    InputDown(x, y);
}

void Player::InputDragAI(float x, float y) {
    InputDrag(x, y);
}

void Player::InputUpAI(float, float) {
    CastleControl* cm = CastleControl::current.get();
    LooseDrawnArrows(cm ? cm->AimTarget(PlayerType::AI) : nullptr);
}

}  // namespace game
