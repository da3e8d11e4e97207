// Arming, the aim rig, the projectile pool and the castle archers' input subscriptions (the
// handlers themselves are in PlayerArcher.cpp).
#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/anim/Constraints.h"
#include "engine/base/Check.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameManager.h"
#include "game/core/GlobalSettings.h"
#include "game/core/PhysicsLayers.h"
#include "game/shooting/Arrow.h"
#include "game/shooting/ArrowsParent.h"
#include "game/shooting/InputManager.h"
#include "game/units/Player.h"
#include "game/units/UnitKinds.h"

namespace game {

using engine::Vector3;

namespace {

// Model index of bows, shields and arrows: the player's arrows level, capped at the third model.
int GearLevelIndex() {
    GameManager& gm = GameManager::Get();
    const int level = gm.arrowsLevel;
    // Levels of 1 and below give index 0, level 2 gives 1, and level 3 and up give 2; the max
    // keeps a level of 0 from becoming index -1.
    return level < 4 ? std::max(level - 1, 0) : 2;
}

void SetLayerRecursive(engine::GameObject& o, int layer) {
    o.layer = layer;
    for (engine::Transform* c : o.transform().children())
        SetLayerRecursive(c->gameObject(), layer);
}

}  // namespace

void Player::SetCharacterWeapons() {
    // The index comes from the match's one arrowsLevel, so both sides are armed at the same gear.
    // A kind whose arm hook is null is left as it is.
    const int gear = GearLevelIndex();
    if (const auto arm = UnitKindOf(character.characterType).arm) arm(*this, gear);
}

void Player::ArmSword(int gear) {
    const GlobalSettings& gs = GlobalSettings::Get();
    if (character.animator) character.animator->SetBool("IsArcher", false);
    // The sword is made once and kept, so arming again only places it anew and takes the damage
    // settings afresh.
    if (!sword && gs.sword) sword = engine::Instantiate(gs.sword, weaponParent);
    if (sword && weaponParent) {
        sword->transform().SetParent(weaponParent, false);
        if (character.playerType == PlayerType::Player) {
            sword->transform().SetLocalPosition(Vector3(0.1f, 0.f, -0.1f));
            sword->transform().SetLocalRotation(engine::math::Euler(-79.f, 32.f, 21.f));
        } else {
            sword->transform().SetLocalPosition(Vector3(-0.05f, 0.f, -0.01f));
            sword->transform().SetLocalRotation(engine::math::Euler(67.f, 6.f, -72.f));
        }
        sword->transform().SetLocalScale(gs.swordLocalScale);
    }
    if (shield) shield->gameObject().SetActive(true);
    // AttackerGiveDamage spends these two: the first goes to DamageTarget for a unit, the second
    // is negated and handed to SetHealth for a castle.
    swordCharacterDamage = gs.characterDamageValue;
    swordCastleDamage = static_cast<float>(gs.castleDamageValue);
    if (shield) shield->ActivateBow(gear, true);
}

void Player::ArmBow(int gear) {
    if (character.animator) character.animator->SetBool("IsArcher", true);
    // The arrows have to be built before ProjectilesOnLayer below, which walks the list this call
    // fills; arrows taken later would keep their old layer.
    BuildProjectiles(gear);
    if (!bow && weaponParent)
        if (auto* bows = weaponParent->gameObject().GetComponent<BowsParent>())
            bow = bows->ActivateBow(gear, true);
    if (bow && weaponParent) bow->transform().SetParent(weaponParent, true);
    if (character.rigidbody) character.rigidbody->SetFreezeRotation(true);
    if (shield) shield->gameObject().SetActive(false);
    // The layer depends on the side, and goes to the bow and arrows with all their children,
    // because setting it on an object changes that object alone.
    const int layer = layer::WeaponsOf(character.playerType);
    ProjectilesOnLayer(layer);
    if (bow) SetLayerRecursive(*bow, layer);
    if (shield) shield->ActivateBow(gear, true);
}

void Player::ProjectilesOnLayer(int layer) {
    for (Arrow* a : test)
        if (a) SetLayerRecursive(a->gameObject(), layer);
}

void Player::SetAimSettings() {
    // The constraint is looked up once and kept; a unit without one leaves here, and InputDrag
    // likewise passes over a null aimConstraint.
    if (!aimConstraint) aimConstraint = GetComponent<engine::AimConstraint>();
    if (!aimConstraint) return;
    aimConstraint->constrainedObject = spin;
    // Cleared first so that repeated calls don't pile up sources. The source is the target held at
    // this moment, and with no target the list stays empty.
    aimConstraint->sources.clear();
    if (engine::Transform* t = target) aimConstraint->sources.push_back({t, 1.f});
    aimConstraint->aimAxis = Vector3(-1.f, 0.f, 0.f);
    aimConstraint->upAxis = Vector3(0.f, 0.f, 1.f);
    aimConstraint->minAngle = -180.f;
    aimConstraint->maxAngle = 180.f;
}

void Player::BuildProjectiles(int level) {
    const GlobalSettings& gs = GlobalSettings::Get();
    const PlayerType side = character.playerType;
    const int count =
        side == PlayerType::Player ? gs.playerArcherArrowCount : gs.AIArcherArrowCount;
    // Emptied before the early returns, so an archer without an arrow parent or a pool ends with
    // no arrows, and the loops over the list then do nothing.
    test.clear();
    if (!weaponArrowParent) return;
    auto* pool = weaponArrowParent->gameObject().GetComponent<ArrowsParent>();
    if (!pool) return;
    test = pool->ActivateArrowNew(level, count);
    for (Arrow* a : test) {
        a->SetArrowToHand(weaponArrowParent, Vector3(0.f), Arrow::HandRotation());
        a->Initilize(side);
        // Arrows wait hidden in the hand until InputDown nocks them. LooseDrawnArrows shoots only
        // arrows that are in the hand and active, so one never drawn is not loosed.
        a->gameObject().SetActive(false);
        a->source = side;
    }
}

void Player::ActivateExplosive(bool isActive) {
    for (Arrow* a : test)
        if (a) a->ActivateExplosive(isActive);
}

// The first arrow answers for the whole volley, since ActivateExplosive passes the same flag to
// each arrow. An empty list or a null first arrow counts as not explosive.
bool Player::HasExplosive() const {
    return !test.empty() && test.front() && test.front()->IsExplosive;
}

void Player::DisableExplosivesEffect() {
    for (Arrow* a : test)
        if (a && a->firePs) a->firePs->Stop(true);
}

void Player::SetProjectilesEnabled(bool enabled) {
    for (Arrow* a : test)
        if (a) a->Enabled(enabled);
}

void Player::InitializeProjectiles() {
    for (Arrow* a : test)
        if (a) a->Initilize(character.playerType);
}

// The handlers capture this player, so the subscriptions must be dropped through UnsubscribeInput
// before it is destroyed. Each call adds a full set of handlers for the side.
void Player::SubscribeInput() {
    InputManager* im = InputManager::Find();
    // Optional: castles built without the shooting part (castles alone) have no input to hear.
    if (!im) return;
    if (character.playerType == PlayerType::Player) {
        Subscribe(im->OnDownPlayer, [this](float x, float y) { InputDown(x, y); });
        Subscribe(im->OnDragPlayer, [this](float x, float y) { InputDrag(x, y); });
        Subscribe(im->OnUpPlayer, [this](float x, float y) { InputEnded(x, y); });
        Subscribe(im->OnCancelPlayer, [this](float x, float y) { InputCanceled(x, y); });
    } else {
        // The AI side hears three events and has no cancel: its release goes to InputUpAI, which
        // lowers the bow without a shot when there is no CastleControl.
        Subscribe(im->OnDownAI, [this](float x, float y) { InputDownAI(x, y); });
        Subscribe(im->OnDragAI, [this](float x, float y) { InputDragAI(x, y); });
        Subscribe(im->OnUpAI, [this](float x, float y) { InputUpAI(x, y); });
    }
}

void Player::UnsubscribeInput() {
    Unsubscribe();
}

}  // namespace game
