/*
 * Builds arrows, cannon balls and the scene's impact emitters out of engine objects. AddArrowPool
 * puts an ArrowsParent on a hand and fills it through MakeArrow, which assembles meshes, trigger,
 * streak, blast and flame under one object and wires them into a game::Arrow. Materials live in
 * function-local statics and are handed out by address, so they outlast the objects that point at
 * them. BuildSplinters and BuildBlastDust each make one emitter and publish it through a static
 * pointer of game::Arrow; calling one again makes a new emitter and repoints it.
 */
#include "content/Arrows.h"
#include "content/Parts.h"

#include "content/Layers.h"
#include "engine/core/GameObject.h"
#include "engine/fx/LineRenderer.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/render/Color.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/shooting/Arrow.h"
#include "game/shooting/ArrowTrail.h"
#include "game/shooting/ArrowsParent.h"

namespace content {

using engine::GameObject;
using engine::HexColor;
using engine::Material;
using engine::PrimitiveType;
using engine::Transform;
using engine::Vector3;

namespace {

// The arrows' looks, shared by every pool so that all arrows draw in a few batches.
struct ArrowLooks {
    // Indexed directly by arrow level, 0 to 2, with no range check.
    Material shaft[3], head[3];
    Material playerFletch, enemyFletch, ball;
    ArrowLooks() {
        const uint32_t shafts[3] = {0xB07A45, 0x9CA3AE, 0xD9B24A};
        const uint32_t heads[3] = {0x3A3A40, 0xB8C0C8, 0xFFD75A};
        for (int i = 0; i < 3; ++i) {
            shaft[i].name = "ArrowShaft" + std::to_string(i + 1);
            shaft[i].color = HexColor(shafts[i]);
            head[i].name = "ArrowHead" + std::to_string(i + 1);
            head[i].color = HexColor(heads[i]);
        }
        head[2].emission = Vector3(0.25f, 0.2f, 0.05f);  // the best arrows glint
        playerFletch.name = "FletchPlayer";
        playerFletch.color = HexColor(0x7FB2FF);
        playerFletch.unlit = true;
        enemyFletch.name = "FletchEnemy";
        enemyFletch.color = HexColor(0xFFB066);
        enemyFletch.unlit = true;
        ball.name = "CannonBall";
        ball.color = HexColor(0x2B2B30);
    }
};

// Built on the first call; later calls return the same object, so pointers to its materials stay
// valid until the program exits.
ArrowLooks& Looks() {
    static ArrowLooks looks;
    return looks;
}

// One puff per play: a single burst of 28 at time zero, with no steady rate and no loop. It has to
// be started explicitly.
engine::ParticleSystem* Explosion(Transform* parent) {
    GameObject* o = GameObject::Create("Explosion", parent);
    o->layer = layer::TransparentFX;
    auto* ps = o->AddComponent<engine::ParticleSystem>();
    ps->playOnAwake = false;
    ps->loop = false;
    ps->duration = 0.6f;
    ps->rateOverTime = 0.f;
    ps->bursts = {{0.f, 28}};
    ps->shape = engine::ParticleShape::Sphere;
    ps->radius = 0.3f;
    ps->startSpeed = {2.f, 6.f};
    ps->startLifetime = {0.35f, 0.8f};
    ps->startSize = {0.3f, 0.6f};
    ps->endSizeMultiplier = 1.8f;
    ps->startColor = HexColor(0xFFE066);
    ps->endColor = HexColor(0x6E6E6E, 0.f);  // yellow to orange to grey smoke
    ps->drag = 2.f;
    // Negative gravity lets the smoke drift upwards.
    ps->gravityModifier = -0.1f;
    // Simulated in world space, so the puff stays where it went off even if the arrow is moved.
    ps->simulationSpace = engine::SimulationSpace::World;
    return ps;
}

// Unlike the blast this loops, and its object starts inactive, so a plain arrow shows no fire
// until the flame is switched on.
engine::ParticleSystem* Flame(Transform* parent) {
    GameObject* o = GameObject::Create("Fire", parent);
    o->layer = layer::TransparentFX;
    // The same offset serves every level: just short of the shaft's front end at level 0 (0.6), a
    // little further back from it at level 2 (0.7).
    o->transform().SetLocalPosition(Vector3(0.f, 0.f, 0.55f));
    auto* ps = o->AddComponent<engine::ParticleSystem>();
    ps->playOnAwake = false;
    ps->loop = true;
    // Left behind in the world as the arrow flies: a trail of sparks.
    ps->rateOverTime = 70.f;
    ps->startSpeed = {0.3f, 1.2f};
    ps->startLifetime = {0.25f, 0.6f};
    ps->startSize = {0.14f, 0.3f};
    ps->gravityModifier = 0.15f;
    ps->endSizeMultiplier = 0.2f;
    ps->startColor = HexColor(0xFFC23A);
    ps->endColor = HexColor(0xE8451E, 0.f);
    ps->simulationSpace = engine::SimulationSpace::World;
    o->SetActive(false);
    return ps;
}

// Returns an inactive arrow parented to the hand. `level` must be 0 to 2 since it picks the
// materials; for a ball it changes nothing.
game::Arrow* MakeArrow(Transform* hand, int level, bool playerSide, bool ball) {
    ArrowLooks& looks = Looks();
    GameObject* o = GameObject::Create(ball ? "CannonBall" : "Arrow", hand);
    Transform* t = &o->transform();
    // Drawn larger than life so that a volley reads on a phone 30 units away.
    const float length = 1.2f + 0.1f * static_cast<float>(level);
    if (ball) {
        Part(t, "Ball", PrimitiveType::Sphere, Vector3(0.f), Vector3(0.45f), &looks.ball);
    } else {
        // A thick shaft, a broad head and wide fletching in the side's colour: at a phone's
        // size an arrow 30 units away still shows as an arrow, not a grey sliver.
        Part(t, "Shaft", PrimitiveType::Cube, Vector3(0.f), Vector3(0.14f, 0.14f, length),
             &looks.shaft[level]);
        // Centred 0.16 beyond the shaft's front end: 0.6 + 0.16 = 0.76 at level 0, 0.86 at level
        // 2.
        auto* head = Part(t, "Head", PrimitiveType::Cone, Vector3(0.f, 0.f, length * 0.5f + 0.16f),
                          Vector3(0.32f, 0.4f, 0.32f), &looks.head[level]);
        // The cone points along its own Y, so a quarter turn about X brings it onto Z. The 0.4 in
        // its scale is therefore the head's length.
        head->transform().SetLocalRotation(engine::math::Euler(90.f, 0.f, 0.f));  // tip ahead
        Material* fletch = playerSide ? &looks.playerFletch : &looks.enemyFletch;
        // Two thin boards crossed at right angles, so the fletching shows from the side as well as
        // from above.
        Part(t, "Fletch", PrimitiveType::Cube, Vector3(0.f, 0.f, -length * 0.5f + 0.16f),
             Vector3(0.05f, 0.36f, 0.36f), fletch);
        Part(t, "Fletch", PrimitiveType::Cube, Vector3(0.f, 0.f, -length * 0.5f + 0.16f),
             Vector3(0.36f, 0.05f, 0.36f), fletch);
    }
    auto* col = o->AddComponent<engine::CapsuleCollider>();
    col->SetTrigger(true);
    // Axis 2 is Z, the one the shaft runs along.
    col->SetDirection(2);
    col->SetRadius(ball ? 0.25f : 0.12f);
    // A ball's height is twice its radius, which reduces the capsule to a sphere. An arrow's
    // capsule spans the shaft's length, so the head reaches past it.
    col->SetHeight(ball ? 0.5f : length);
    // Off while the arrow waits in the pool; the Arrow gets the pointer below to switch it.
    col->SetEnabled(false);

    // The streak: the arrow's side colour fading out behind it.
    GameObject* trail = GameObject::Create("Trail", t);
    trail->layer = layer::TransparentFX;
    auto* line = trail->AddComponent<engine::LineRenderer>();
    // World-space points stay where the arrow has been instead of moving along with it.
    line->useWorldSpace = true;
    line->startWidth = ball ? 0.3f : 0.16f;
    line->endWidth = 0.f;
    line->startColor = playerSide ? HexColor(0xDDEBFF, 0.7f) : HexColor(0xFFE2C4, 0.7f);
    line->endColor = engine::Color(1.f, 1.f, 1.f, 0.f);

    auto* a = o->AddComponent<game::Arrow>();
    a->arrowCollider = col;
    a->isBomb = ball;
    a->scale = Vector3(1.f);
    a->explosionPs = Explosion(t);
    // A ball gets no flame, so firePs is left at its default there.
    if (!ball) a->firePs = Flame(t);
    // Added after the Arrow because it needs a pointer to it; Reserve comes once both links are
    // set.
    auto* streak = trail->AddComponent<game::ArrowTrail>();
    streak->arrow = a;
    streak->line = line;
    streak->Reserve();
    o->SetActive(false);
    return a;
}

}  // namespace

void BuildSplinters() {
    // Static because the emitter keeps only a pointer to it; a local would dangle once this
    // function returns.
    static Material wood = [] {
        Material m;
        m.name = "Splinters";
        m.color = HexColor(0xC89A5C);
        m.castsShadows = false;  // too small to matter, not worth a shadow draw
        return m;
    }();
    GameObject* o = GameObject::Create("Splinters");
    o->layer = layer::TransparentFX;
    auto* ps = o->AddComponent<engine::ParticleSystem>();
    ps->playOnAwake = false;
    ps->loop = false;
    // No rate and no burst is set, so how many pieces fly is up to the code that uses
    // Arrow::splinters.
    ps->rateOverTime = 0.f;
    ps->maxParticles = 80;  // a volley's worth at once
    ps->shape = engine::ParticleShape::Cone;
    ps->angle = 45.f;
    ps->radius = 0.05f;
    ps->startSpeed = {2.f, 5.f};
    ps->startLifetime = {0.4f, 0.7f};
    ps->startSize = {0.06f, 0.12f};
    ps->endSizeMultiplier = 0.6f;
    ps->gravityModifier = 1.f;
    ps->maxSpinSpeed = 720.f;
    ps->simulationSpace = engine::SimulationSpace::World;
    ps->material = &wood;
    game::Arrow::splinters = ps;
}

void BuildBlastDust() {
    static Material dust = [] {
        Material m;
        m.name = "BlastDust";
        m.color = HexColor(0xB59468);
        m.castsShadows = false;
        return m;
    }();
    GameObject* o = GameObject::Create("BlastDust");
    o->layer = layer::TransparentFX;
    auto* ps = o->AddComponent<engine::ParticleSystem>();
    ps->playOnAwake = false;
    ps->loop = false;
    ps->rateOverTime = 0.f;
    ps->maxParticles = 96;  // a few balls landing at once
    ps->shape = engine::ParticleShape::Sphere;
    ps->radius = 0.6f;
    ps->startSpeed = {0.8f, 2.4f};
    ps->startLifetime = {0.6f, 1.2f};
    ps->startSize = {0.35f, 0.7f};
    // The dust swells as it fades: a 0.7 puff ends at about 1.7, while drag slows its spread.
    ps->endSizeMultiplier = 2.4f;
    ps->startColor = HexColor(0xC8AD84, 0.85f);
    ps->endColor = HexColor(0xA08C6E, 0.f);
    ps->drag = 2.5f;
    ps->gravityModifier = 0.05f;
    ps->simulationSpace = engine::SimulationSpace::World;
    ps->material = &dust;
    game::Arrow::blastDust = ps;
}

void AddArrowPool(Transform* hand, game::PlayerType side, bool cannonBalls) {
    // Without a hand no pool is made, and the caller is not told.
    if (!hand) return;
    auto* pool = hand->gameObject().AddComponent<game::ArrowsParent>();
    // Arrows are stored level by level, so those of one level sit together: with three per level,
    // level 2 starts at index 6. The bound must match the material arrays in ArrowLooks. Balls
    // fill the same slots, though they look alike at every level.
    for (int level = 0; level < 3; ++level)
        for (int i = 0; i < game::ArrowsParent::kPerLevel; ++i)
            pool->arrows.push_back(
                MakeArrow(hand, level, side == game::PlayerType::Player, cannonBalls));
}

}  // namespace content
