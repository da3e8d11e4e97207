// Per-kind behaviour of the walking units and their targeting. Castle archers and middle
// archers only re-arm their fall check in ControlTarget; the walking kinds' movement, fighting
// and target choice are added with the unit work.
#include "game/units/Player.h"

namespace game {

void Player::ControlTarget() {
    if (isDead) return;
    controlVelocity = true;  // re-arms the fall check
}

void Player::TakeNewTarget() {}
void Player::ManageAttacker() {}
void Player::ManageGiant() {}
void Player::ManageMiddleArcher() {}
void Player::ManageCannoneer() {}
void Player::AttackerGiveDamage() {}
void Player::UpdateMiddleCharacterTarget() {}

}  // namespace game
