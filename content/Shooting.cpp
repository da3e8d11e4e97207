#include <cmath>

#include "content/Arrows.h"
#include "content/GameScene.h"
#include "content/Layers.h"
#include "content/Parts.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/fx/LineRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/Color.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/castles/CastlesManager.h"
#include "game/hud/CameraFraming.h"
#include "game/shooting/CameraController.h"
#include "game/shooting/DeltaScript.h"
#include "game/shooting/Indicator.h"
#include "game/shooting/InputManager.h"
#include "game/shooting/ReloadGauge.h"
#include "game/shooting/Settings.h"

namespace content {

using engine::GameObject;
using engine::HexColor;
using engine::Material;
using engine::PrimitiveType;
using engine::Transform;
using engine::Vector3;

namespace {

constexpr int kArcPoints = 12;

// The aim's looks: unlit, so they read the same in sun and shade.
struct AimLooks {
    Material dot, aimMarker, landingMarker, reloadFilled, reloadEmpty;
    AimLooks() {
        reloadFilled.name = "ReloadFilled";
        reloadFilled.color = HexColor(0xFFD23F);  // the aim marker's yellow: ready when full
        reloadFilled.unlit = true;
        reloadEmpty.name = "ReloadEmpty";
        reloadEmpty.color = HexColor(0x2B2B33, 0.75f);
        reloadEmpty.unlit = true;
        dot.name = "AimDot";
        dot.color = HexColor(0xFFFFFF);
        dot.unlit = true;
        aimMarker.name = "AimMarker";
        aimMarker.color = HexColor(0xFFD23F);  // the landing marker takes this colour
        aimMarker.unlit = true;
        landingMarker.name = "LandingMarker";
        landingMarker.color = HexColor(0xFFFFFF, 0.9f);
        landingMarker.unlit = true;
    }
};

AimLooks& Looks() {
    static AimLooks looks;
    return looks;
}

// The aim's pieces draw on the effects layer, which no physics query sees.
engine::MeshRenderer* AimPart(Transform* parent, const char* name, PrimitiveType type, Vector3 at,
                              Vector3 size, Material* m,
                              engine::Quaternion rotation = engine::math::kIdentity) {
    engine::MeshRenderer* r = Part(parent, name, type, at, size, m, rotation);
    r->gameObject().layer = layer::TransparentFX;
    return r;
}

GameObject* Point(const char* name, Vector3 at) {
    GameObject* o = GameObject::Create(name);
    o->transform().SetPosition(at);
    return o;
}

// The reload ring around the aim point: twelve tiles on the ground that fill like a clock,
// wide enough to read at the far castle.
void BuildReloadGauge(game::CastlesManager& cm) {
    constexpr int kTiles = 12;
    constexpr float kRadius = 2.6f;
    AimLooks& looks = Looks();
    GameObject* root = GameObject::Create("ReloadGauge");
    root->layer = layer::TransparentFX;
    auto* gauge = root->AddComponent<game::ReloadGauge>();
    GameObject* ring = GameObject::Create("Ring", &root->transform());
    ring->layer = layer::TransparentFX;
    // They fill from the side nearest the player round both ways to the far side, so the part
    // a castle hides is the last to fill.
    for (int i = 0; i < kTiles; ++i) {
        const int step = (i + 1) / 2;
        const float side = i % 2 == 1 ? 1.f : -1.f;
        const float a = 3.1415927f + side * 6.2831853f * static_cast<float>(step) / kTiles;
        const Vector3 at(kRadius * std::sin(a), 0.12f, kRadius * std::cos(a));
        gauge->segments.push_back(AimPart(&ring->transform(), "Tile", PrimitiveType::Cube, at,
                                          Vector3(1.2f, 0.06f, 0.7f), &looks.reloadEmpty,
                                          engine::math::Euler(0.f, a * 57.29578f, 0.f)));
    }
    ring->SetActive(false);
    gauge->follow = cm.targetPlayer;
    gauge->ring = ring;
    gauge->filled = &looks.reloadFilled;
    gauge->empty = &looks.reloadEmpty;
}

// The aim marker under the finger, the dotted arc and the landing marker.
void BuildAimLooks(game::CastlesManager& cm) {
    AimLooks& looks = Looks();
    // Twelve points make a smooth arc; the controller made dots for its own count.
    cm.splits = kArcPoints;
    while (static_cast<int>(cm.dots.size()) < 2 * cm.splits && cm.dotsParent) {
        GameObject* d = GameObject::Create("Dot", &cm.dotsParent->transform());
        d->layer = layer::TransparentFX;
        d->transform().SetLocalScale(cm.dotsLocalScale);
        d->SetActive(false);
        cm.dots.push_back(&d->transform());
    }
    // The dots keep the size the aim gives them (0.075 to 0.15) on their node; their look is a
    // child three and a half times that, so the arc reads on a phone.
    for (Transform* d : cm.dots) {
        for (auto* r : d->gameObject().GetComponents<engine::MeshRenderer>())
            r->SetEnabled(false);
        AimPart(d, "DotLook", PrimitiveType::Sphere, Vector3(0.f), Vector3(3.5f), &looks.dot);
    }
    if (cm.dotsParent) {
        GameObject* arc = GameObject::Create("AimArc", &cm.dotsParent->transform());
        arc->layer = layer::TransparentFX;
        auto* line = arc->AddComponent<engine::LineRenderer>();
        line->startWidth = 0.12f;
        line->endWidth = 0.2f;
        line->startColor = HexColor(0xFFFFFF, 0.15f);
        line->endColor = HexColor(0xFFFFFF, 0.45f);
        cm.lineRenderer = line;
    }
    // The aim marker rides on the target point: a glowing ball over a disc on the ground, so it
    // shows over a castle's floor as well as on the grass.
    if (cm.targetPlayer) {
        GameObject* sphere = GameObject::Create("EndSphere", &cm.targetPlayer->transform());
        sphere->layer = layer::TransparentFX;
        AimPart(&sphere->transform(), "Ball", PrimitiveType::Sphere, Vector3(0.f, 1.2f, 0.f),
                Vector3(0.7f), &looks.aimMarker);
        AimPart(&sphere->transform(), "Disc", PrimitiveType::Cylinder, Vector3(0.f, 0.03f, 0.f),
                Vector3(1.4f, 0.02f, 1.4f), &looks.aimMarker);
        sphere->SetActive(false);
        cm.endSphere = sphere;
    }
    // The landing marker stands 1.1 above the ground: a ring on the ground and a chevron over
    // it pointing down, popped together.
    GameObject* marker = GameObject::Create("Indicator");
    marker->layer = layer::TransparentFX;
    GameObject* sprite = GameObject::Create("Sprite", &marker->transform());
    sprite->layer = layer::TransparentFX;
    auto* chevron = sprite->AddComponent<engine::MeshRenderer>(
        engine::GetPrimitiveMesh(PrimitiveType::Cone), &looks.landingMarker);
    sprite->transform().SetLocalRotation(engine::math::Euler(180.f, 0.f, 0.f));
    sprite->transform().SetLocalScale(Vector3(0.6f, 0.7f, 0.6f));
    AimPart(&sprite->transform(), "Ring", PrimitiveType::Cylinder, Vector3(0.f, 1.55f, 0.f),
            Vector3(3.2f, 0.02f, 3.2f), &looks.landingMarker);
    auto* indicator = marker->AddComponent<game::Indicator>();
    indicator->spriteRenderer = chevron;
    cm.indicator = indicator;
    BuildReloadGauge(cm);
}

// The camera's two framings: before the match high and to the side with both castles in
// view; in the match behind and above the player's castle. The framing works both out for
// the screen (the HUD hands it the bands it keeps clear) and the castles' storeys.
void BuildCameraControl() {
    // The scene is still being built: nothing has woken yet, so look the camera up directly.
    engine::Camera* cam = engine::FindObjectOfType<engine::Camera>();
    if (!cam) return;
    Transform& t = cam->transform();
    GameObject* inPos = Point("InGamePosition", t.position());
    GameObject* inLook = Point("InGameLookAt", t.position() + t.forward() * 30.f);
    GameObject* beforePos = Point("BeforeGamePosition", Vector3(11.f, 40.f, -17.f));
    GameObject* beforeLook = Point("BeforeGameLookAt", Vector3(0.f, 3.f, 11.f));
    // Built on the camera while it is hidden, so the framings are in place when it wakes.
    GameObject& o = cam->gameObject();
    o.SetActive(false);
    auto* cc = o.AddComponent<game::CameraController>();
    cc->inGamePosition = inPos;
    cc->inGameLookAt = inLook;
    cc->beforGamePosition = beforePos;
    cc->beforGameLookAt = beforeLook;
    o.AddComponent<game::CameraFraming>()->controller = cc;
    o.SetActive(true);
}

}  // namespace

void BuildShooting() {
    // The drag reader before the input manager, so a drag carries this frame's movement.
    GameObject* input = GameObject::Create("InputManager");
    input->AddComponent<game::Settings>();
    input->AddComponent<game::DeltaScript>();
    input->AddComponent<game::InputManager>();

    // Found by type: during the scene build the controller has not registered its instance yet.
    if (auto* cm = engine::FindObjectOfType<game::CastlesManager>()) BuildAimLooks(*cm);
    BuildCameraControl();
    BuildSplinters();
}

}  // namespace content
