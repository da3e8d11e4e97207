#include "content/GameScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "game/castles/BrickDust.h"
#include "game/shooting/CameraShake.h"

namespace content {

namespace {

// How many landings can puff at once; a collapse reuses the oldest.
constexpr int kDustPuffs = 12;

engine::ParticleSystem* DustPuff(engine::Transform* parent, int index) {
    engine::GameObject* o = engine::GameObject::Create("Dust " + std::to_string(index), parent);
    o->transform().SetRotation(engine::math::Euler(-90.f, 0.f, 0.f));  // the cone opens upward
    auto* ps = o->AddComponent<engine::ParticleSystem>();
    ps->mesh = engine::GetPrimitiveMesh(engine::PrimitiveType::Sphere);  // round puffs
    ps->playOnAwake = false;
    ps->loop = false;
    ps->rateOverTime = 0.f;
    ps->essential = false;  // decoration: low quality leaves it out
    ps->simulationSpace = engine::SimulationSpace::World;
    ps->shape = engine::ParticleShape::Cone;
    ps->angle = 70.f;
    ps->radius = 0.25f;
    ps->startSpeed = engine::MinMax(0.6f, 1.6f);
    ps->startLifetime = engine::MinMax(0.5f, 0.9f);
    ps->startSize = engine::MinMax(0.12f, 0.26f);
    ps->endSizeMultiplier = 2.2f;
    ps->drag = 2.5f;
    ps->gravityModifier = -0.03f;
    ps->maxParticles = 24;
    ps->startColor = engine::HexColor(0xC9B99A, 0.85f);
    ps->endColor = engine::HexColor(0xB8AA8E, 0.f);
    return ps;
}

}  // namespace

void BuildFeel() {
    engine::GameObject* dust = engine::GameObject::Create("Brick Dust");
    auto* pool = dust->AddComponent<game::BrickDust>();
    for (int i = 0; i < kDustPuffs; ++i)
        pool->puffs.push_back(DustPuff(&dust->transform(), i));
    // On the camera after its controller, so the shake is added to where it moved this frame.
    if (engine::Camera* cam = engine::FindObjectOfType<engine::Camera>())
        cam->gameObject().AddComponent<game::CameraShake>();
}

}  // namespace content
