// Arming, the aim rig and the castle archers' input handlers. The projectile pool (Arrow,
// ArrowsParent) and the input events (InputManager) arrive with the shooting work, which fills
// the marked places below; everything else here is complete.
#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/anim/Constraints.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameManager.h"
#include "game/core/GlobalSettings.h"
#include "game/units/Player.h"

namespace game {

using engine::Vector3;

namespace {

// Model index of bows, shields and arrows: the player's arrows level, capped at the third model.
int GearLevelIndex() {
    GameManager* gm = GameManager::instance.get();
    int level = gm ? gm->arrowsLevel : 1;
    return level < 4 ? std::max(level - 1, 0) : 2;
}

void SetLayerRecursive(engine::GameObject& o, int layer) {
    o.layer = layer;
    for (engine::Transform* c : o.transform().children())
        SetLayerRecursive(c->gameObject(), layer);
}

}  // namespace

void Player::SetCharacterWeapons() {
    GlobalSettings* gs = GlobalSettings::instance.get();
    GameManager* gm = GameManager::instance.get();
    const int level = GearLevelIndex();
    const bool player = character.playerType == PlayerType::Player;
    engine::Animator* an = character.animator;

    switch (character.characterType) {
        case CharacterType::Attacker:
        case CharacterType::Giant: {
            if (an) an->SetBool("IsArcher", false);
            if (!sword && gs && gs->sword) sword = engine::Instantiate(gs->sword, weaponParent);
            if (sword && weaponParent) {
                sword->transform().SetParent(weaponParent, false);
                if (player) {
                    sword->transform().SetLocalPosition(Vector3(0.1f, 0.f, -0.1f));
                    sword->transform().SetLocalRotation(engine::math::Euler(-79.f, 32.f, 21.f));
                } else {
                    sword->transform().SetLocalPosition(Vector3(-0.05f, 0.f, -0.01f));
                    sword->transform().SetLocalRotation(engine::math::Euler(67.f, 6.f, -72.f));
                }
                if (gs) sword->transform().SetLocalScale(gs->swordLocalScale);
            }
            if (shield) shield->gameObject().SetActive(true);
            if (gs) {
                swordCharacterDamage = gs->characterDamageValue;
                swordCastleDamage = static_cast<float>(gs->castleDamageValue);
            }
            break;
        }
        case CharacterType::Cannonier:
            // The cannon shots are built with the projectile pool (shooting work).
            return;
        case CharacterType::Archer:
        case CharacterType::MiddleArcher: {
            if (an) an->SetBool("IsArcher", true);
            // The arrows are built with the projectile pool (shooting work).
            if (!bow && weaponParent)
                if (auto* bows = weaponParent->gameObject().GetComponent<BowsParent>())
                    bow = bows->ActivateBow(level, true);
            if (bow && weaponParent) bow->transform().SetParent(weaponParent, true);
            if (character.rigidbody) character.rigidbody->SetFreezeRotation(true);
            if (shield) shield->gameObject().SetActive(false);
            if (bow && gm)
                SetLayerRecursive(*bow, player ? gm->GetPlayerLayer() : gm->GetEnemyLayer());
            break;
        }
    }
    if (shield) shield->ActivateBow(level, true);
}

void Player::SetAimSettings() {
    if (!aimConstraint) aimConstraint = GetComponent<engine::AimConstraint>();
    if (!aimConstraint) return;
    aimConstraint->constrainedObject = spin;
    aimConstraint->sources.clear();
    if (engine::Transform* t = target) aimConstraint->sources.push_back({t, 1.f});
    aimConstraint->aimAxis = Vector3(-1.f, 0.f, 0.f);
    aimConstraint->upAxis = Vector3(0.f, 0.f, 1.f);
    aimConstraint->minAngle = -180.f;
    aimConstraint->maxAngle = 180.f;
}

// The projectile operations act on `test`, which the projectile pool fills; until it exists the
// list is empty and there is nothing to do.
void Player::ActivateExplosive(bool /*isActive*/) {}
bool Player::HasExplosive() const {
    return false;
}
void Player::DisableExplosivesEffect() {}
void Player::SetProjectilesEnabled(bool /*enabled*/) {}
void Player::InitializeProjectiles() {}

// The side's input events are joined here once InputManager exists (shooting work).
void Player::SubscribeInput() {}
void Player::UnsubscribeInput() {
    Unsubscribe();
}

}  // namespace game
