/*
 * Builds the game's figures out of primitive shapes: shared materials, poses worked out by
 * formula, and templates that assemble a soldier with skeleton, weapons, physics and logic. The
 * pose functions fill a pose from a clip's time t, running from 0 to 1; the controllers gather
 * them into named states with events and choose the state to play. A figure's nodes carry the same
 * names as the controller's bones, which is how the poses and the built skeleton fit together.
 * FigureTemplate builds the nodes first, then the components, and wires them into the Player last,
 * because that step stores pointers to what came before. Materials and controllers are created
 * once and shared, so a change to one shows on the figures of that look.
 */
#include "content/Figures.h"
#include "content/Parts.h"

#include <cmath>

#include "content/Arrows.h"
#include "engine/anim/Constraints.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/units/BowsParent.h"
#include "game/units/Player.h"

namespace content {

using engine::GameObject;
using engine::Material;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;
using engine::math::Euler;

namespace {

// Sets the name and colour and leaves the other settings at the Material defaults; GetPalette
// adjusts those afterwards, group by group.
Material Make(const char* name, engine::Color c) {
    Material m;
    m.name = name;
    m.color = c;
    return m;
}

}  // namespace

// The palette is built on the first call and lives until the program ends. Renderers are given the
// addresses of its members, so it must stay one object returned by reference; a caller that copies
// it gets materials that no figure or brick uses.
Palette& GetPalette() {
    static Palette p = [] {
        using engine::HexColor;
        Palette q;
        q.playerBody = Make("PlayerBody", HexColor(0x3B7DD8));
        q.enemyBody = Make("EnemyBody", HexColor(0xE8772E));
        q.playerTrim = Make("PlayerTrim", HexColor(0x1F4C8F));
        q.enemyTrim = Make("EnemyTrim", HexColor(0x9A4312));
        q.skin = Make("Skin", HexColor(0xF0C8A0));
        q.death = Make("Death", HexColor(0x6E6E6E));
        q.wood = Make("Wood", HexColor(0x8A5A2B));
        q.iron = Make("Iron", HexColor(0xA8B0B8));
        q.gold = Make("Gold", HexColor(0xE2B33C));
        q.playerStone = Make("PlayerStone", HexColor(0x9AA3AD));
        q.playerStoneTrim = Make("PlayerStoneTrim", HexColor(0x7C858F));
        q.playerFloor = Make("PlayerFloor", HexColor(0x8B6B4A));
        q.enemyStone = Make("EnemyStone", HexColor(0xD9BE8C));
        q.enemyStoneTrim = Make("EnemyStoneTrim", HexColor(0xB99C6B));
        q.enemyFloor = Make("EnemyFloor", HexColor(0x8B6B4A));
        q.grass = Make("Grass", HexColor(0x6DAA45));
        q.dirt = Make("Dirt", HexColor(0xB59468));
        q.meadow = Make("Meadow", HexColor(0x6DAA45));  // the field's grass, with no seam
        // The ground takes shadows but casts none.
        for (Material* m : {&q.grass, &q.dirt, &q.meadow})
            m->castsShadows = false;
        // Figures keep a light rim so that they stand out against stone and grass.
        for (Material* m : {&q.playerBody, &q.enemyBody})
            m->rim = 0.55f;
        for (Material* m : {&q.playerTrim, &q.enemyTrim, &q.skin})
            m->rim = 0.35f;
        // Stone shows its mortar; a knocked-out brick shows the lighter stone it broke from.
        q.playerBroken = q.playerStone;
        q.playerBroken.name = "PlayerStoneBroken";
        q.enemyBroken = q.enemyStone;
        q.enemyBroken.name = "EnemyStoneBroken";
        // The broken stones were copied before mortar was set, so they have to be named here too
        // or they would show none.
        for (Material* m : {&q.playerStone, &q.playerStoneTrim, &q.enemyStone, &q.enemyStoneTrim,
                            &q.playerBroken, &q.enemyBroken})
            m->mortar = 0.035f;
        // Set after the copies were taken, so the intact stones keep the default.
        q.playerBroken.freshFaces = 0.45f;
        q.enemyBroken.freshFaces = 0.45f;
        // The player's castle stands in front of the camera: in a collapse its bricks fly at
        // it, and thin out before they come near enough to fill the view. The intact castle
        // stands well beyond this at every screen shape.
        for (Material* m : {&q.playerStone, &q.playerStoneTrim, &q.playerBroken, &q.playerFloor})
            m->nearFade = 7.f;
        // The flags repeat the body colours as separate materials; made after the rim loop, they
        // carry none of the figures' rim.
        q.flagPlayer = Make("FlagPlayer", HexColor(0x3B7DD8));
        q.flagEnemy = Make("FlagEnemy", HexColor(0xE8772E));
        q.playerRoof = Make("PlayerRoof", HexColor(0x35598C));
        q.playerRoof.nearFade = 7.f;  // its pieces come down with the castle's bricks
        q.enemyRoof = Make("EnemyRoof", HexColor(0x9C4226));
        // Copied after nearFade is set, so the see-through roof thins out near the camera like the
        // solid one. It is a material of its own because lowering the alpha on the shared roof
        // would fade whatever else uses it.
        q.playerRoofSeeThrough = q.playerRoof;
        q.playerRoofSeeThrough.name = "PlayerRoofSeeThrough";
        q.playerRoofSeeThrough.color.w = 0.4f;
        q.playerRoofSeeThrough.castsShadows = false;
        return q;
    }();
    return p;
}

namespace {

// Bones in the order of the controller (the first is the root the die pose lowers).
enum Bone { Hips, Spine, Head, ArmL, ForearmL, ArmR, ForearmR, LegL, ShinL, LegR, ShinR, kBones };
// Must stay in step with the Bone enum: the enum gives the index a pose is written at, this list
// the node it belongs to. Spin and Chest are left out on purpose of the list, so no clip writes to
// them and the aim can turn them on its own.
const char* kBoneNames[kBones] = {"Hips",     "Spine", "Head",  "ArmL", "ForearmL", "ArmR",
                                  "ForearmR", "LegL",  "ShinL", "LegR", "ShinR"};

// One full turn in radians: sin(t * kTau) makes one whole wave over a clip and is 0 at both ends,
// so a looping clip joins without a jump.
constexpr float kTau = 6.2831853f;

// Angles are in degrees and replace what the bone had. The pose must already hold a rotation for
// each bone, since the index is not checked.
void Set(engine::Pose& p, Bone b, float x, float y, float z) {
    p.rotations[static_cast<size_t>(b)] = Euler(x, y, z);
}

// A slow breath: the spine rocks 2 degrees either way and the arms hang between 6 and 10 degrees
// out from the body, mirrored by sign.
void Idle(engine::Pose& p, float t) {
    float s = std::sin(t * kTau);
    Set(p, Spine, 2.f * s, 0, 0);
    Set(p, ArmL, 0, 0, -8.f - 2.f * s);
    Set(p, ArmR, 0, 0, 8.f + 2.f * s);
}

// Negative x swings a limb forward. At t = 0.25, s is 1: the left leg is 35 degrees forward with
// its knee bent 30, the right leg 35 back and straight, and the left arm back against its leg. At
// t = 0.75 the sides change over. The body rises with the absolute value of s, so it bobs twice
// per cycle, once for each step.
void Run(engine::Pose& p, float t) {
    float s = std::sin(t * kTau);
    Set(p, Spine, 12.f, 0, 0);
    Set(p, LegL, -35.f * s, 0, 0);
    Set(p, LegR, 35.f * s, 0, 0);
    Set(p, ShinL, 30.f * std::max(0.f, s), 0, 0);
    Set(p, ShinR, 30.f * std::max(0.f, -s), 0, 0);
    Set(p, ArmL, 30.f * s, 0, -6.f);
    Set(p, ArmR, -30.f * s, 0, 6.f);
    Set(p, ForearmL, -30.f, 0, 0);
    Set(p, ForearmR, -30.f, 0, 0);
    p.rootOffset = Vector3(0.f, 0.03f * std::abs(s), 0.f);
}

// The arm starts raised at -160 degrees, comes down to -40 at t = 0.5 and is back at -160 at t =
// 1, so the swing loops smoothly. The lean of the spine follows the same k, from 0 to 10 degrees
// and back.
void Fight(engine::Pose& p, float t) {
    // Raise the sword, strike down at the middle of the clip, recover.
    float k = t < 0.5f ? t / 0.5f : 1.f - (t - 0.5f) / 0.5f;
    Set(p, Spine, 10.f * k, 0, 0);
    Set(p, ArmR, -160.f + 120.f * k, 0, 10.f);
    Set(p, ForearmR, -20.f, 0, 0);
    Set(p, ArmL, -40.f, 0, -10.f);
    Set(p, LegL, -20.f, 0, 0);
    Set(p, LegR, 15.f, 0, 0);
}

// The fall is over at t = 0.625, where t * 1.6 reaches 1; the rest of the clip holds the lying
// pose. The hips stand at 0.92, so lowering them by 0.62 leaves them 0.3 above the ground, and the
// legs fold to make room.
void Die(engine::Pose& p, float t) {
    float k = std::min(1.f, t * 1.6f);
    Set(p, Spine, -75.f * k, 0, 0);
    Set(p, Head, -20.f * k, 0, 0);
    Set(p, ArmL, 60.f * k, 0, -40.f * k);
    Set(p, ArmR, 60.f * k, 0, 40.f * k);
    Set(p, LegL, -70.f * k, 0, 0);
    Set(p, LegR, -60.f * k, 0, 0);
    Set(p, ShinL, 90.f * k, 0, 0);
    Set(p, ShinR, 80.f * k, 0, 0);
    p.rootOffset = Vector3(0.f, -0.62f * k, -0.2f * k);
}

// A braced crouch behind the left forearm. Just the left shin moves, by 1 degree either way, which
// keeps the pose from looking frozen.
void ShieldPose(engine::Pose& p, float t) {
    float s = std::sin(t * kTau);
    Set(p, Spine, 14.f, 0, 0);
    Set(p, ArmL, -80.f, 0, 10.f);
    Set(p, ForearmL, -30.f, 0, 0);
    Set(p, ArmR, -20.f, 0, 8.f);
    Set(p, LegL, -25.f, 0, 0);
    Set(p, LegR, 20.f, 0, 0);
    Set(p, ShinL, 20.f + s, 0, 0);
    p.rootOffset = Vector3(0.f, -0.08f, 0.f);
}

// The bow draw: the bow arm rises forward while the string hand pulls back to the chin; past
// 0.9 the string is loosed.
void Draw(engine::Pose& p, float t) {
    // d is the draw, full at t = 0.9, and loose runs from 0 to 1 over the last tenth.
    float d = std::min(t / 0.9f, 1.f);
    float loose = t > 0.9f ? (t - 0.9f) / 0.1f : 0.f;
    // Doubling d lifts both arms to -85 degrees by t = 0.45, halfway through the draw; the clamp
    // holds them there while the string hand goes on pulling.
    Set(p, ArmL, -85.f * std::min(1.f, d * 2.f), 0, 0);
    Set(p, ArmR, -85.f * std::min(1.f, d * 2.f), 0, 0);
    // Letting go straightens the elbow: at t = 0.95 loose is 0.5 and the bend has dropped from
    // -110 to -55 degrees. The sideways turn of 20 degrees does not take part in it.
    Set(p, ForearmR, -110.f * d * (1.f - loose), 20.f * d, 0);
    Set(p, Spine, -5.f * d, 0, 0);
}

// The sampler is a plain function pointer, so a pose can depend on nothing but t; that is what
// lets many figures share one clip. Changing the length alters the speed of a motion, not its
// shape.
engine::AnimationClip Clip(const char* name, float length, bool loop,
                           void (*sample)(engine::Pose&, float)) {
    engine::AnimationClip c;
    c.name = name;
    c.length = length;
    c.loop = loop;
    c.sample = sample;
    return c;
}

// Turns the animator's "State" number into a state name. Any number without a case, 3 included,
// falls back to idle. No number leads to "ArrowAttack", so the draw is not chosen through here.
std::string StateFor(int state) {
    switch (state) {
        case 1:
            return "fight";
        case 2:
            return "run";
        case 4:
            return "die";
        case 5:
            return "shield";
        default:
            return "idle";
    }
}

}  // namespace

// One controller serves the stick figures of both sides and of every kind. What differs from
// figure to figure is read from the Animator passed to selectState, so nothing about a single
// figure may be stored in here.
std::shared_ptr<const engine::AnimatorController> StickFigureController() {
    static std::shared_ptr<const engine::AnimatorController> controller = [] {
        auto c = std::make_shared<engine::AnimatorController>();
        for (const char* b : kBoneNames)
            c->boneNames.push_back(b);
        c->states["idle"] = Clip("idle", 2.f, true, Idle);
        // Footfalls at the two ends of the stride (a giant's puff dust there).
        auto run = Clip("run", 0.7f, true, Run);
        // These times are the peaks of the sine in Run, where the left and then the right leg is
        // farthest forward. Events go on before the clip is stored, because the map takes a copy.
        run.events.push_back({0.25f, "StepL"});
        run.events.push_back({0.75f, "StepR"});
        c->states["run"] = run;
        auto fight = Clip("fight", 0.9f, true, Fight);
        // The middle of the clip is where Fight has the arm at its lowest, so the damage falls
        // together with the blade, once per loop.
        fight.events.push_back({0.5f, "AttackerGiveDamage"});
        c->states["fight"] = fight;
        c->states["die"] = Clip("die", 0.8f, false, Die);
        c->states["shield"] = Clip("shield", 1.5f, true, ShieldPose);
        // The string is loosed just past the held draw: a middle archer looks for a lost
        // target there (castle archers take no part in it).
        auto draw = Clip("ArrowAttack", 0.6f, false, Draw);
        draw.events.push_back({0.92f, "UpdateMiddleCharacterTarget"});
        c->states["ArrowAttack"] = draw;
        c->defaultState = "idle";
        // An empty name means stay in the current state. Without that answer a change of "State"
        // would cut a draw short before the string is loosed.
        c->selectState = [](engine::Animator& a) -> std::string {
            // A draw runs to its end once it is no longer held, then the state applies.
            if (a.currentState() == "ArrowAttack" && a.normalizedTime() < 1.f) return "";
            return StateFor(a.GetInteger("State"));
        };
        return c;
    }();
    return controller;
}

namespace {

// Makes an empty joint; the position is relative to the parent, so the skeleton below is written
// as offsets from joint to joint.
Transform* Node(Transform* parent, const char* name, Vector3 at) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform().SetLocalPosition(at);
    return &o->transform();
}

// A capsule limb from its joint downward, `length` long.
engine::MeshRenderer* Limb(Transform* bone, float length, float thick, Material* m) {
    // The capsule is centred half a length below the joint, so its top sits at the joint and the
    // bone's rotation swings it from there. For a 0.46 shin the centre is at -0.23. The mesh is
    // two units tall, hence half the length as its y scale.
    return Part(bone, "Limb", engine::PrimitiveType::Capsule, Vector3(0.f, -length * 0.5f, 0.f),
                Vector3(thick, length * 0.5f, thick), m);
}

}  // namespace

namespace {

// The barrel kicks back along its axis at the shot and eases forward again.
void CannonIdle(engine::Pose&, float) {}
// k climbs to 1 within the first 12 percent and falls back over the other 88. Squaring it softens
// the return: the barrel is 0.32 back at t = 0.12, but just 0.08 at t = 0.56, where k is 0.5.
void CannonFire(engine::Pose& p, float t) {
    const float k = t < 0.12f ? t / 0.12f : 1.f - (t - 0.12f) / 0.88f;
    p.rootOffset = Vector3(0.f, 0.f, -0.32f * k * k);
}

}  // namespace

// The single bone is the Recoil node that BuildCannon hangs under the barrel, so the kick moves
// that node and leaves the barrel's own turn toward the target alone.
std::shared_ptr<const engine::AnimatorController> CannonController() {
    static std::shared_ptr<const engine::AnimatorController> controller = [] {
        auto c = std::make_shared<engine::AnimatorController>();
        c->boneNames.push_back("Recoil");
        c->states["idle"] = Clip("idle", 1.f, true, CannonIdle);
        c->states["fire"] = Clip("fire", 0.5f, false, CannonFire);
        c->defaultState = "idle";
        // No blending between states: a blend from idle would swallow much of a kick that peaks
        // after 12 percent of a short clip.
        c->crossFade = 0.f;
        c->selectState = [](engine::Animator& a) -> std::string {
            // Asked before the check that holds a running recoil, so a shot triggered during the
            // recoil is taken up at once. Consuming the trigger keeps one shot from firing the
            // clip again.
            if (a.ConsumeTrigger("ShotCannon")) return "fire";
            if (a.currentState() == "fire" && a.normalizedTime() < 1.f) return "";
            return "idle";
        };
        return c;
    }();
    return controller;
}

namespace {

// Handles to the parts that FigureTemplate passes on to the Player. A value-initialised Cannon has
// them all null, which is what a figure without a gun carries.
struct Cannon {
    engine::Animator* animator;     // on the cannon's root: "ShotCannon" plays the recoil
    engine::GameObject* wheels;     // the moving part
    Transform* barrel;              // turned toward the target
    Transform* muzzle;              // where the ball waits and leaves
    engine::ParticleSystem* smoke;  // the muzzle's puff
};

// A small field gun pushed ahead of its figure: a dark barrel on a wooden carriage between two
// spoked wheels. Its forward is the figure's.
Cannon BuildCannon(Transform* figure, game::PlayerType side) {
    // Static because the renderers keep the materials' addresses beyond this call. Both sides
    // share them; the side shows in the trim of the band.
    static Material barrelLook = Make("CannonBarrel", engine::HexColor(0x3A3D42));
    static Material wheelLook = Make("CannonWheel", engine::HexColor(0x5A3A1E));
    Palette& pal = GetPalette();
    Material* trim = side == game::PlayerType::Player ? &pal.playerTrim : &pal.enemyTrim;
    GameObject* root = GameObject::Create("Cannon", figure);
    Transform* c = &root->transform();
    // Drawn a little larger than life, so that barrel and wheels read from the far castle.
    c->SetLocalPosition(Vector3(0.f, 0.f, 1.15f));
    // The sizes and offsets below are in the gun's own units and grow by this factor: the barrel's
    // pivot at 0.58 ends up about 0.84 above the ground.
    c->SetLocalScale(Vector3(1.45f));
    Part(c, "Carriage", engine::PrimitiveType::Cube, Vector3(0.f, 0.36f, -0.1f),
         Vector3(0.34f, 0.16f, 0.9f), &pal.wood);
    Part(c, "Trail", engine::PrimitiveType::Cube, Vector3(0.f, 0.2f, -0.62f),
         Vector3(0.16f, 0.1f, 0.4f), &pal.wood, Euler(-20.f, 0.f, 0.f));
    Part(c, "Band", engine::PrimitiveType::Cube, Vector3(0.f, 0.45f, -0.1f),
         Vector3(0.36f, 0.03f, 0.2f), trim);
    // The wheels sit under a node of their own so that they can be driven without moving the
    // carriage.
    GameObject* wheels = GameObject::Create("Wheels", c);
    for (float x : {-0.3f, 0.3f}) {
        Transform* w = &GameObject::Create("Wheel", &wheels->transform())->transform();
        // The axle height of 0.32 is half the rim's 0.64 width, so the wheel just touches the
        // ground.
        w->SetLocalPosition(Vector3(x, 0.32f, 0.f));
        // The roll of 90 degrees lays the cylinder's axis along x, the line of the axle; the hub
        // is turned the same way.
        Part(w, "Rim", engine::PrimitiveType::Cylinder, Vector3(0.f), Vector3(0.64f, 0.04f, 0.64f),
             &wheelLook, Euler(0.f, 0.f, 90.f));
        // A bar runs right through the hub, so three of them 60 degrees apart look like six
        // spokes.
        for (float a : {0.f, 60.f, 120.f})
            Part(w, "Spoke", engine::PrimitiveType::Cube, Vector3(0.f), Vector3(0.1f, 0.56f, 0.05f),
                 &pal.wood, Euler(a, 0.f, 0.f));
        Part(w, "Hub", engine::PrimitiveType::Cylinder, Vector3(0.f), Vector3(0.14f, 0.07f, 0.14f),
             &pal.iron, Euler(0.f, 0.f, 90.f));
    }
    // Two nodes share the work: Barrel takes the aim and Recoil, its child, the kick. As a child,
    // the kick follows the barrel's axis wherever it points.
    Transform* barrel = &GameObject::Create("Barrel", c)->transform();
    barrel->SetLocalPosition(Vector3(0.f, 0.58f, 0.05f));
    Transform* recoil = &GameObject::Create("Recoil", barrel)->transform();
    Part(recoil, "Tube", engine::PrimitiveType::Cylinder, Vector3(0.f, 0.f, 0.15f),
         Vector3(0.26f, 0.5f, 0.26f), &barrelLook, Euler(90.f, 0.f, 0.f));
    Part(recoil, "Breech", engine::PrimitiveType::Sphere, Vector3(0.f, 0.f, -0.35f), Vector3(0.32f),
         &barrelLook);
    Part(recoil, "MuzzleRing", engine::PrimitiveType::Cylinder, Vector3(0.f, 0.f, 0.62f),
         Vector3(0.32f, 0.05f, 0.32f), &barrelLook, Euler(90.f, 0.f, 0.f));
    // Under Recoil, so the waiting ball and the smoke move with the tube; 0.72 lies just in front
    // of the muzzle ring at 0.62.
    Transform* muzzle = &GameObject::Create("Muzzle", recoil)->transform();
    muzzle->SetLocalPosition(Vector3(0.f, 0.f, 0.72f));

    GameObject* puff = GameObject::Create("MuzzleSmoke", muzzle);
    auto* ps = puff->AddComponent<engine::ParticleSystem>();
    ps->playOnAwake = false;
    ps->loop = false;
    ps->duration = 0.5f;
    // With no steady rate the whole puff is the one burst of 16 at time 0, and it waits until
    // something plays it.
    ps->rateOverTime = 0.f;
    ps->bursts.push_back({0.f, 16});
    ps->shape = engine::ParticleShape::Sphere;
    ps->radius = 0.15f;
    ps->startSpeed = engine::MinMax(0.6f, 2.f);
    ps->startLifetime = engine::MinMax(0.5f, 1.1f);
    ps->startSize = engine::MinMax(0.25f, 0.5f);
    ps->endSizeMultiplier = 2.2f;
    ps->startColor = engine::Color(0.85f, 0.85f, 0.82f, 0.85f);
    ps->endColor = engine::Color(0.6f, 0.6f, 0.6f, 0.f);
    ps->gravityModifier = -0.08f;
    ps->drag = 1.5f;
    // Smoke already released stays in the world instead of turning and kicking with the barrel.
    ps->simulationSpace = engine::SimulationSpace::World;

    auto* animator = root->AddComponent<engine::Animator>();
    animator->controller = CannonController();
    // Filled in by position, so this must follow the field order of Cannon; barrel and muzzle have
    // the same type and would swap without an error.
    return {animator, wheels, barrel, muzzle, ps};
}

}  // namespace

// Nothing is built here: the returned function keeps side and kind by value and makes a new figure
// under the given parent each time it is called.
engine::Template FigureTemplate(game::PlayerType side, game::CharacterType kind) {
    return [side, kind](Transform* parent) -> GameObject* {
        Palette& pal = GetPalette();
        const bool blue = side == game::PlayerType::Player;
        Material* body = blue ? &pal.playerBody : &pal.enemyBody;
        Material* trim = blue ? &pal.playerTrim : &pal.enemyTrim;
        const bool giant = kind == game::CharacterType::Giant;

        GameObject* root = GameObject::Create(blue ? "PlayerFigure" : "EnemyFigure", parent);
        root->tag = "Player";
        Transform* r = &root->transform();
        // The giant is the same figure enlarged: 1.8 times 2.5 gives 4.5, the height its nav agent
        // is given outright further down.
        if (giant) r->SetLocalScale(Vector3(2.5f));

        // Skeleton (metres of a 1.8 figure).
        Transform* hips = Node(r, "Hips", Vector3(0.f, 0.92f, 0.f));
        Transform* spine = Node(hips, "Spine", Vector3(0.f, 0.02f, 0.f));
        // The aim bone: its -x looks ahead and its z up, as the aim rig expects; the chest
        // under it turns back so that the rest pose is unchanged.
        Transform* spin = Node(spine, "Spin", Vector3(0.f, 0.35f, 0.f));
        // Forward along +y and up along -x leave the node's x axis pointing to -z, so its -x is
        // the figure's +z, straight ahead.
        const Quaternion aimFrame = engine::math::LookRotation(Vector3(0, 1, 0), Vector3(-1, 0, 0));
        spin->SetLocalRotation(aimFrame);
        Transform* chest = Node(spin, "Chest", Vector3(0.f));
        chest->SetLocalRotation(glm::inverse(aimFrame));
        // Head and arms hang from the chest and so follow the aim, while the legs hang from the
        // hips and keep facing the way the figure walks.
        Transform* head = Node(chest, "Head", Vector3(0.f, 0.2f, 0.f));
        Transform* armL = Node(chest, "ArmL", Vector3(-0.2f, 0.12f, 0.f));
        Transform* armR = Node(chest, "ArmR", Vector3(0.2f, 0.12f, 0.f));
        Transform* foreL = Node(armL, "ForearmL", Vector3(0.f, -0.3f, 0.f));
        Transform* foreR = Node(armR, "ForearmR", Vector3(0.f, -0.3f, 0.f));
        Transform* legL = Node(hips, "LegL", Vector3(-0.1f, 0.f, 0.f));
        Transform* legR = Node(hips, "LegR", Vector3(0.1f, 0.f, 0.f));
        // Thigh and shin are 0.46 each, together the 0.92 at which the hips stand, so the soles
        // rest at y = 0. Change one of these and the figure floats or sinks.
        Transform* shinL = Node(legL, "ShinL", Vector3(0.f, -0.46f, 0.f));
        Transform* shinR = Node(legR, "ShinR", Vector3(0.f, -0.46f, 0.f));

        // Lists the torso, face and limbs. Helmet, bows, shields and gun are not added, so what is
        // done through this list passes them by.
        auto* skinned = root->AddComponent<game::SkinnedMesh>();
        auto add = [&](engine::MeshRenderer* mr) { skinned->parts.push_back(mr); };
        add(Part(spine, "Torso", engine::PrimitiveType::Capsule, Vector3(0.f, 0.22f, 0.f),
                 Vector3(0.2f, 0.26f, 0.16f), body));
        add(Part(head, "Face", engine::PrimitiveType::Sphere, Vector3(0.f, 0.12f, 0.f),
                 Vector3(0.26f), &pal.skin));
        for (Transform* b : {armL, armR, foreL, foreR})
            add(Limb(b, 0.3f, 0.09f, body));
        for (Transform* b : {legL, legR, shinL, shinR})
            add(Limb(b, 0.46f, 0.11f, body));

        // Helmet: a round cap for the player's side, a spike for the opponent's.
        if (blue)
            Part(head, "Helmet", engine::PrimitiveType::Sphere, Vector3(0.f, 0.17f, 0.f),
                 Vector3(0.3f, 0.2f, 0.3f), trim);
        else
            Part(head, "Helmet", engine::PrimitiveType::Cone, Vector3(0.f, 0.3f, 0.f),
                 Vector3(0.3f, 0.3f, 0.3f), trim);

        // Weapon anchor in the left (bow) hand with one bow per arrows level.
        Transform* handL = Node(foreL, "HandL", Vector3(0.f, -0.3f, 0.05f));
        auto* bows = handL->gameObject().AddComponent<game::BowsParent>();
        Material* bowLooks[3] = {&pal.wood, &pal.iron, &pal.gold};
        for (int i = 0; i < 3; ++i) {
            GameObject* bow = GameObject::Create("Bow", handL);
            // The two halves mirror each other, set 0.2 above and below the hand and tilted 25
            // degrees opposite ways to suggest the bend.
            for (int s : {-1, 1}) {
                Part(&bow->transform(), "Limb", engine::PrimitiveType::Cube,
                     Vector3(0.f, 0.2f * static_cast<float>(s), 0.06f),
                     Vector3(0.04f, 0.42f, 0.04f), bowLooks[i],
                     Euler(25.f * static_cast<float>(s), 0.f, 0.f));
            }
            // All three start hidden; their place in the list is their level, so the order of
            // pushing matters.
            bow->SetActive(false);
            bows->bows.push_back(bow);
        }
        Transform* handR = Node(foreR, "HandR", Vector3(0.f, -0.3f, 0.f));
        // Bowmen keep their arrows in the right hand, the one that draws. The cannoneer gets a
        // pool at the muzzle instead, once the gun exists.
        if (kind == game::CharacterType::Archer || kind == game::CharacterType::MiddleArcher)
            AddArrowPool(handR, side, false);
        // Shields on the forearm: round for the player's side, kite (point down) for the other.
        Transform* shieldHolder = Node(foreL, "Shield", Vector3(0.f, -0.15f, 0.12f));
        auto* shields = shieldHolder->gameObject().AddComponent<game::BowsParent>();
        for (int i = 0; i < 3; ++i) {
            GameObject* s = GameObject::Create("ShieldModel", shieldHolder);
            // The first shield wears the side's colour; the next two take iron and gold from the
            // bows' looks, so index 0, wood, is never used here.
            Material* face = i == 0 ? trim : bowLooks[i];
            if (blue)
                Part(&s->transform(), "Disc", engine::PrimitiveType::Cylinder, Vector3(0.f),
                     Vector3(0.5f, 0.03f, 0.5f), face, Euler(90.f, 0.f, 0.f));
            else
                Part(&s->transform(), "Kite", engine::PrimitiveType::Cone,
                     Vector3(0.f, -0.05f, 0.f), Vector3(0.42f, 0.62f, 0.05f), face,
                     Euler(0.f, 0.f, 180.f));
            s->SetActive(false);
            shields->bows.push_back(s);
        }
        // The holder is hidden as well as the models in it, so a shield shows only when both the
        // holder and one model are switched on.
        shieldHolder->gameObject().SetActive(false);

        auto* rb = root->AddComponent<engine::Rigidbody>();
        // Kinematic, so physics does not push the figure about while animation and navigation
        // place it. The mass and the frozen rotation count once that is switched off.
        rb->SetKinematic(true);
        rb->SetMass(giant ? 20.f : 1.f);
        rb->SetFreezeRotation(true);
        auto* capsule = root->AddComponent<engine::CapsuleCollider>();
        capsule->SetRadius(0.22f);
        capsule->SetHeight(1.8f);
        // Half the height, so the capsule reaches from the soles to 1.8.
        capsule->SetCenter(Vector3(0.f, 0.9f, 0.f));
        auto* animator = root->AddComponent<engine::Animator>();
        animator->controller = StickFigureController();
        auto* aim = root->AddComponent<engine::AimConstraint>();

        // The castle archer stands at its post and gets no agent, so its navAgent stays null.
        const bool walker = kind != game::CharacterType::Archer;
        engine::NavAgent* agent = nullptr;
        if (walker) {
            agent = root->AddComponent<engine::NavAgent>();
            agent->SetRadius(giant ? 0.9f : 0.35f);
            agent->SetHeight(giant ? 4.5f : 1.8f);
            agent->SetEnabled(false);  // on the field only once popped in
        }
        // The sword hand: the grip undoes the blade's mounting (the turn and offset arming
        // gives it per side) so that the hilt sits in the fist and the blade points ahead of
        // it, along the overhead swing.
        Transform* grip = Node(handR, "SwordGrip", Vector3(0.f));
        {
            // These must equal the turn and offset the sword is given when armed. If one place
            // changes without the other, the blade leaves the fist or points askew.
            const Quaternion mount = blue ? Euler(-79.f, 32.f, 21.f) : Euler(67.f, 6.f, -72.f);
            const Vector3 offset = blue ? Vector3(0.1f, 0.f, -0.1f) : Vector3(-0.05f, 0.f, -0.01f);
            // Under the grip the blade's rotation becomes turn * mount, in which mount cancels and
            // a plain 90 degrees about x remains. Its position becomes turn * offset plus the
            // grip's own, which is exactly the negative of that, so the hilt lands on the hand's
            // origin.
            const Quaternion turn = Euler(90.f, 0.f, 0.f) * glm::inverse(mount);
            grip->SetLocalRotation(turn);
            grip->SetLocalPosition(-(turn * offset));
        }
        std::vector<Transform*> feet;
        engine::ParticleSystem* dust = nullptr;
        if (giant) {
            // Left first, then right: the step events below pass 0 and 1 as indices into this
            // list. For other kinds it stays empty.
            feet = {Node(shinL, "FootL", Vector3(0.f, -0.46f, 0.f)),
                    Node(shinR, "FootR", Vector3(0.f, -0.46f, 0.f))};
            GameObject* d = GameObject::Create("StepDust", r);
            auto* ps = d->AddComponent<engine::ParticleSystem>();
            ps->mesh = engine::GetPrimitiveMesh(engine::PrimitiveType::Sphere);  // round puffs
            ps->playOnAwake = false;
            ps->loop = false;
            ps->duration = 0.4f;
            ps->rateOverTime = 0.f;
            ps->bursts.push_back({0.f, 12});
            ps->shape = engine::ParticleShape::Sphere;
            ps->radius = 0.5f;
            ps->startSpeed = engine::MinMax(0.5f, 1.5f);
            ps->startLifetime = engine::MinMax(0.4f, 0.7f);
            ps->startSize = engine::MinMax(0.2f, 0.4f);
            ps->endSizeMultiplier = 1.8f;
            ps->startColor = engine::Color(0.75f, 0.68f, 0.55f, 0.8f);
            ps->endColor = engine::Color(0.75f, 0.68f, 0.55f, 0.f);
            ps->gravityModifier = -0.05f;
            dust = ps;
        }

        const bool cannoneer = kind == game::CharacterType::Cannonier;
        Cannon cannon{};
        if (cannoneer) {
            cannon = BuildCannon(r, side);
            AddArrowPool(cannon.muzzle, side, true);
        }

        auto* p = root->AddComponent<game::Player>();
        p->character.navAgent = agent;
        p->foots = feet;
        p->giantWalkingEffect = dust;
        p->character.playerType = side;
        p->character.characterType = kind;
        p->character.rigidbody = rb;
        p->character.capsuleCollider = capsule;
        p->character.skinnedMesh = skinned;
        p->character.animator = animator;
        p->myMaterial = body;
        p->aimConstraint = aim;
        p->spin = spin;
        const bool swordsman =
            kind == game::CharacterType::Attacker || kind == game::CharacterType::Giant;
        // The sword goes to the grip in the right hand, a bow to the left. The cannoneer's values
        // are overwritten just below, so that block has to come after these lines.
        p->weaponParent = swordsman ? grip : handL;
        p->weaponArrowParent = handR;
        if (cannoneer) {
            p->weaponParent = cannon.barrel;
            p->weaponArrowParent = cannon.muzzle;
            p->extraAnimator = cannon.animator;
            p->propeller = cannon.wheels;
            // Takes the place of the step dust, which is null for this kind.
            p->giantWalkingEffect = cannon.smoke;
        }
        if (kind == game::CharacterType::MiddleArcher) {
            // The aim marker, moved onto whatever the archer shoots at.
            p->target = Node(r, "ArcherAim", Vector3(0.f, 1.f, 5.f));
        }
        p->arrowParent = spine;
        p->shield = shields;
        p->myObject = root;
        const bool middleArcher = kind == game::CharacterType::MiddleArcher;
        // The names must match the events in StickFigureController. Step events come from any
        // running figure, not just the giant, so PlayWalkingEffect is also called where foots is
        // empty. The Player is held as a plain pointer; it sits on the same object as the animator
        // that calls it.
        animator->onEvent = [p, middleArcher](const std::string& name) {
            if (name == "AttackerGiveDamage")
                p->AttackerGiveDamage();
            else if (name == "UpdateMiddleCharacterTarget" && middleArcher)
                p->UpdateMiddleCharacterTarget();
            else if (name == "StepL")
                p->PlayWalkingEffect(0);
            else if (name == "StepR")
                p->PlayWalkingEffect(1);
        };
        return root;
    };
}

}  // namespace content
