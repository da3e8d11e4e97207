// The two rolling logs: a thick brown trunk with lighter end rings, bark knots and branch
// stubs (so that its roll shows from behind and from the side), its trigger, its rolling
// animation, and the dust it raises.
#include <algorithm>
#include <memory>
#include <string>

#include "content/GameScene.h"
#include "content/Parts.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "game/core/GameManager.h"
#include "game/core/GlobalSettings.h"
#include "game/core/PhysicsLayers.h"
#include "game/units/Log.h"

namespace content {

using engine::GameObject;
using engine::Material;
using engine::PrimitiveType;
using engine::Transform;
using engine::Vector3;
using engine::math::Euler;

namespace {

constexpr float kRadius = 0.6f;  // the trunk touches the ground under its 1.2-high object
constexpr float kLength = 3.2f;  // a little wider than an army group

struct LogLook {
    Material bark, barkDark, endWood, ring, core;
};

LogLook& Look() {
    static LogLook look = [] {
        auto make = [](const char* name, engine::Color c) {
            Material m;
            m.name = name;
            m.color = c;
            return m;
        };
        LogLook l;
        l.bark = make("LogBark", engine::HexColor(0x6B4226));
        l.barkDark = make("LogBarkDark", engine::HexColor(0x45291A));
        l.endWood = make("LogEnd", engine::HexColor(0xE0BD82));
        l.ring = make("LogRing", engine::HexColor(0xA9773F));
        l.core = make("LogCore", engine::HexColor(0x7A4E2A));
        return l;
    }();
    return look;
}

// One turn of the trunk for every circumference rolled at full speed.
std::shared_ptr<const engine::AnimatorController> RollController() {
    auto c = std::make_shared<engine::AnimatorController>();
    c->boneNames = {"Trunk"};
    engine::AnimationClip idle;
    idle.name = "Idle";
    idle.sample = [](engine::Pose&, float) {};
    engine::AnimationClip roll;
    roll.name = "Roll";
    roll.length = 6.2831853f * kRadius / std::max(game::GlobalSettings::Get().logMoveSpeed, 0.1f);
    // About the trunk's axis, top forward: the log rolls along its pivot's +z.
    roll.sample = [](engine::Pose& pose, float t) {
        pose.rotations[0] = engine::math::AngleAxis(360.f * t, engine::math::kRight);
    };
    c->states = {{"Idle", idle}, {"Roll", roll}};
    c->defaultState = "Idle";
    c->selectState = [](engine::Animator& a) {
        return std::string(a.GetBool("Start") ? "Roll" : "Idle");
    };
    return c;
}

// A trunk of many sides, so that it reads round rather than as a faceted plank.
const engine::Mesh* RoundTrunk() {
    static const engine::Mesh mesh = engine::MakeCylinder(0.5f, 2.f, 32);
    return &mesh;
}

// A disc on an end of the trunk (the trunk runs along x), `depth` out from the bark's end.
void EndDisc(Transform* trunk, const char* name, float side, float depth, float radius,
             Material* m) {
    Part(trunk, name, PrimitiveType::Cylinder, Vector3(side * (kLength * 0.5f + depth), 0.f, 0.f),
         Vector3(2.f * radius, 0.01f, 2.f * radius), m, Euler(0.f, 0.f, 90.f))
        ->mesh = RoundTrunk();
}

void BuildTrunk(Transform* trunk) {
    LogLook& l = Look();
    Part(trunk, "Bark", PrimitiveType::Cylinder, Vector3(0.f),
         Vector3(2.f * kRadius, kLength * 0.5f, 2.f * kRadius), &l.bark, Euler(0.f, 0.f, 90.f))
        ->mesh = RoundTrunk();
    // Dark knots of bark, scattered round and along the trunk, so that the turn reads from
    // behind without striping it.
    for (auto [x, a] : {std::pair{-1.1f, 20.f}, std::pair{0.2f, 145.f}, std::pair{1.0f, 250.f},
                        std::pair{-0.4f, 300.f}}) {
        const float r = glm::radians(a);
        Part(trunk, "BarkKnot", PrimitiveType::Cube,
             Vector3(x, kRadius * std::cos(r), kRadius * std::sin(r)), Vector3(0.5f, 0.06f, 0.22f),
             &l.barkDark, Euler(a, 0.f, 0.f));
    }
    // Two cut branches.
    for (auto [x, a] : {std::pair{0.7f, 80.f}, std::pair{-0.9f, 300.f}}) {
        const float r = glm::radians(a);
        Part(trunk, "Stub", PrimitiveType::Cylinder,
             Vector3(x, (kRadius + 0.08f) * std::cos(r), (kRadius + 0.08f) * std::sin(r)),
             Vector3(0.18f, 0.12f, 0.18f), &l.bark, Euler(a, 0.f, 0.f));
    }
    // The end rings: pale wood, a darker growth ring, pale again, the core, and a crack from
    // the core to the bark that turns with the log.
    for (float side : {-1.f, 1.f}) {
        EndDisc(trunk, "End", side, 0.005f, kRadius * 0.93f, &l.endWood);
        EndDisc(trunk, "Ring", side, 0.012f, kRadius * 0.66f, &l.ring);
        EndDisc(trunk, "Heart", side, 0.019f, kRadius * 0.52f, &l.endWood);
        EndDisc(trunk, "Core", side, 0.026f, kRadius * 0.16f, &l.core);
        Part(trunk, "Crack", PrimitiveType::Cube,
             Vector3(side * (kLength * 0.5f + 0.03f), kRadius * 0.45f, 0.f),
             Vector3(0.01f, kRadius * 0.8f, 0.04f), &l.core);
    }
}

engine::ParticleSystem* DustEmitter(const std::string& name) {
    GameObject* o = GameObject::Create(name);
    o->transform().SetRotation(Euler(-90.f, 0.f, 0.f));  // the cone opens upward
    auto* ps = o->AddComponent<engine::ParticleSystem>();
    ps->mesh = engine::GetPrimitiveMesh(engine::PrimitiveType::Sphere);  // round puffs
    ps->playOnAwake = false;
    ps->essential = false;  // decoration: low quality leaves it out
    ps->simulationSpace = engine::SimulationSpace::World;
    ps->startColor = engine::HexColor(0xBDB09A, 0.9f);
    ps->endColor = engine::HexColor(0xAFA38E, 0.f);
    ps->gravityModifier = -0.03f;
    return ps;
}

// A trail of dust behind the rolling trunk, along its whole width.
engine::ParticleSystem* RollDust(const std::string& name) {
    engine::ParticleSystem* ps = DustEmitter(name);
    ps->loop = true;
    ps->duration = 1.f;
    ps->rateOverTime = 30.f;
    ps->shape = engine::ParticleShape::Cone;  // from a disc on the ground under the trunk
    ps->angle = 55.f;
    ps->radius = kLength * 0.45f;
    ps->startSpeed = engine::MinMax(0.3f, 1.f);
    ps->startLifetime = engine::MinMax(0.5f, 0.9f);
    ps->startSize = engine::MinMax(0.2f, 0.36f);
    ps->endSizeMultiplier = 2.2f;
    ps->drag = 2.5f;
    ps->maxParticles = 48;
    return ps;
}

// The cloud where the log blasts a castle's base (or is stopped by a giant).
engine::ParticleSystem* BlastDust(const std::string& name) {
    engine::ParticleSystem* ps = DustEmitter(name);
    ps->loop = false;
    ps->rateOverTime = 0.f;
    ps->shape = engine::ParticleShape::Cone;
    ps->angle = 75.f;
    ps->radius = kLength * 0.4f;
    ps->startSpeed = engine::MinMax(1.2f, 3.6f);
    ps->startLifetime = engine::MinMax(0.7f, 1.3f);
    ps->startSize = engine::MinMax(0.25f, 0.5f);
    ps->endSizeMultiplier = 2.6f;
    ps->drag = 2.2f;
    ps->maxParticles = 60;
    return ps;
}

engine::Template LogTemplate(game::PlayerType side) {
    return [side](Transform* parent) -> GameObject* {
        const bool player = side == game::PlayerType::Player;
        GameObject* root = GameObject::Create(player ? "PlayerLog" : "EnemyLog", parent);
        // The side's weapon layer: it meets the other side's characters and bricks and the
        // castle bases, never its own side.
        root->layer = game::layer::WeaponsOf(side);
        Transform* r = &root->transform();
        // The model sits on the ground under the object's start height.
        Transform* model = &GameObject::Create("LogModel", r)->transform();
        model->SetLocalPosition(Vector3(0.f, kRadius - game::Log::kStartHeight, 0.f));
        // The opponent's rolls toward -z: the same trunk turned round.
        Transform* pivot = &GameObject::Create("LogPivot", model)->transform();
        if (!player) pivot->SetLocalRotation(Euler(0.f, 180.f, 0.f));
        Transform* trunk = &GameObject::Create("Trunk", pivot)->transform();
        BuildTrunk(trunk);

        auto* trigger = root->AddComponent<engine::CapsuleCollider>();
        trigger->SetTrigger(true);
        trigger->SetDirection(0);
        trigger->SetHeight(kLength);
        // Clear of the ground by a hair, so that rolling on the field is no contact at all.
        trigger->SetRadius(kRadius - 0.05f);
        trigger->SetCenter(model->localPosition());
        auto* animator = root->AddComponent<engine::Animator>();
        animator->controller = RollController();
        auto* log = root->AddComponent<game::Log>();
        log->logTransform = model;
        log->anim = animator;
        const std::string tag = player ? " Player" : " Enemy";
        log->rollDust = RollDust("LogRollDust" + tag);
        log->blastDust = BlastDust("LogBlastDust" + tag);
        return root;
    };
}

Transform* StartPoint(const char* name, Vector3 at, bool facesBack) {
    GameObject* o = GameObject::Create(name);
    o->transform().SetPosition(at);
    if (facesBack) o->transform().SetRotation(Euler(0.f, 180.f, 0.f));
    return &o->transform();
}

}  // namespace

void BuildLogs(game::GameManager& gm) {
    if (auto* gs = engine::FindObjectOfType<game::GlobalSettings>()) {
        gs->playerLog = LogTemplate(game::PlayerType::Player);
        gs->enemyLog = LogTemplate(game::PlayerType::AI);
    }
    // Just in front of each castle's base, on the middle line.
    gm.playerLogStartPosition =
        StartPoint("PlayerLogStartPosition", Vector3(0.f, game::Log::kStartHeight, 3.f), false);
    gm.enemyLogStartPosition =
        StartPoint("EnemyLogStartPosition", Vector3(0.f, game::Log::kStartHeight, 27.f), true);
}

}  // namespace content
