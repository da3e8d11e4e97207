// The castle archers: made with their castle's blocks and standing on them; they aim and shoot
// with their side's input (PlayerArcher.cpp). No pool, no card, no send. During a match they
// die only by falling or with their block.
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/CastleControl.h"
#include "game/units/Player.h"
#include "game/units/UnitKinds.h"

namespace game {

namespace {

void SetUp(Player& p) {
    if (CastleControl* cm = CastleControl::current.get())
        if (engine::GameObject* aim = cm->AimPoint(p.character.playerType))
            p.target = &aim->transform();
    if (p.character.rigidbody) p.character.rigidbody->SetKinematic(true);
    if (p.character.capsuleCollider) p.character.capsuleCollider->SetTrigger(true);
    p.character.health = 1.f;
    p.myBlock = p.transform().GetSiblingIndex();
    p.SetAimSettings();
    const GlobalSettings& gs = GlobalSettings::Get();
    p.maxForceToDieWithFall = gs.maxForceToDieWithFall;
    p.maxForceToDamageWithFall = gs.maxForceToDamagewithFall;
    p.InitializeProjectiles();
}

void Fallen(Player& p) {
    if (GameManager::Get().isGameStarted) p.RemoveFromBlock();
}

void ShieldDown(Player& p) {
    p.BowPose();
    p.EnableRigidbody(false);
}

}  // namespace

const UnitKind kCastleArcherKind{
    .kind = CharacterType::Archer,
    .name = "castle archer",
    .barShowsHits = false,
    .agentOffWhenFrozen = false,
    .setUp = SetUp,
    .arm = [](Player& p, int gear) { p.ArmBow(gear); },
    .enabled = [](Player& p) { p.SubscribeInput(); },
    .disabled = [](Player& p) { p.UnsubscribeInput(); },
    .fallen = Fallen,
    .shieldUp =
        [](Player& p) {
            if (p.timer == 0.f) p.ShieldPose();  // not in the middle of an aim
        },
    .shieldDown = ShieldDown,
};

}  // namespace game
