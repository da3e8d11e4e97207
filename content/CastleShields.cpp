#include "content/CastleShields.h"

#include "content/CastleLayout.h"
#include "content/Layers.h"
#include "engine/core/GameObject.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/render/Color.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/castles/CastleShield.h"
#include "game/castles/CastlesManager.h"

namespace content {

using engine::GameObject;
using engine::HexColor;
using engine::Vector3;

namespace {

// The dome is a sphere sunk a little into the ground around the keep: wide enough for its
// footprint, high enough for the tower of the tallest castle level.
constexpr float kDomeRadius = 8.5f;
const Vector3 kDomeCentre{0.f, -1.f, -0.3f};  // local to the castle, toward the field

struct DomeLooks {
    engine::Material player, enemy;
    DomeLooks() {
        player.name = "DomePlayer";
        // Lit, so the sun shades it into a dome instead of a flat disc; a faint glow of its
        // own keeps its shaded side from going grey.
        player.color = HexColor(0x7CC8FF, 0.3f);
        player.emission = Vector3(0.05f, 0.12f, 0.22f);
        enemy.name = "DomeEnemy";
        enemy.color = HexColor(0xFFB87A, 0.3f);
        enemy.emission = Vector3(0.22f, 0.1f, 0.03f);
    }
};

DomeLooks& Looks() {
    static DomeLooks looks;
    return looks;
}

engine::ParticleSystem* HitFlash(bool playerSide) {
    GameObject* o = GameObject::Create(playerSide ? "PlayerDomeFlash" : "EnemyDomeFlash");
    o->layer = layer::TransparentFX;
    auto* ps = o->AddComponent<engine::ParticleSystem>();
    ps->playOnAwake = false;
    ps->loop = false;
    ps->rateOverTime = 0.f;
    ps->shape = engine::ParticleShape::Sphere;
    ps->radius = 0.3f;
    ps->startSpeed = {1.5f, 4.f};
    ps->startLifetime = {0.25f, 0.5f};
    ps->startSize = {0.35f, 0.7f};
    ps->endSizeMultiplier = 2.f;
    ps->startColor = playerSide ? HexColor(0xE8F7FF) : HexColor(0xFFF1DC);
    ps->endColor = playerSide ? HexColor(0x6CC8FF, 0.f) : HexColor(0xFFA860, 0.f);
    ps->drag = 3.f;
    ps->simulationSpace = engine::SimulationSpace::World;
    return ps;
}

engine::Transform* BuildDome(bool playerSide) {
    const game::PlayerType side = playerSide ? game::PlayerType::Player : game::PlayerType::AI;
    const Vector3 castle = playerSide ? kPlayerCastlePosition : kEnemyCastlePosition;
    // The opponent's keep is turned to face the player, so its field side is its local -z too.
    const Vector3 centre = castle + (playerSide ? kDomeCentre : -kDomeCentre);
    GameObject* o = GameObject::Create(playerSide ? "PlayerCastleShield" : "EnemyCastleShield");
    o->tag = "CastleShield";
    o->layer = layer::CastleShields;
    o->transform().SetPosition(Vector3(centre.x, kDomeCentre.y, centre.z));
    o->transform().SetLocalScale(Vector3(2.f * kDomeRadius));
    o->AddComponent<engine::MeshRenderer>(engine::GetPrimitiveMesh(engine::PrimitiveType::Sphere),
                                          playerSide ? &Looks().player : &Looks().enemy);
    auto* col = o->AddComponent<engine::SphereCollider>();
    col->SetTrigger(true);
    col->SetRadius(0.5f);
    auto* dome = o->AddComponent<game::CastleShield>();
    dome->side = side;
    dome->hitFlash = HitFlash(playerSide);
    o->SetActive(false);  // raised by the ability
    return &o->transform();
}

}  // namespace

void BuildCastleShields(game::CastlesManager& cm) {
    cm.playerSheild = BuildDome(true);
    cm.enemySheild = BuildDome(false);
}

}  // namespace content
