#include "content/Figures.h"
#include "content/GameScene.h"
#include "content/Layers.h"
#include "content/Scenery.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/Level.h"

namespace content {

using engine::GameObject;
using engine::Vector3;

namespace {

// Wide enough that its edge lies where the haze is all but complete, in any window.
constexpr float kMeadowSize = 1400.f;

// A unit square divided into cells so that the haze, worked out at the corners, follows the
// distance across it.
engine::Mesh CellSquare(const char* name, int cells) {
    engine::Mesh m(name);
    const float step = 1.f / static_cast<float>(cells);
    for (int i = 0; i < cells; ++i)
        for (int j = 0; j < cells; ++j) {
            const float x0 = -0.5f + step * static_cast<float>(i), x1 = x0 + step;
            const float z0 = -0.5f + step * static_cast<float>(j), z1 = z0 + step;
            m.AddQuadAround(Vector3(x0, 0.f, z0), Vector3(x1, 0.f, z0), Vector3(x1, 0.f, z1),
                            Vector3(x0, 0.f, z1), Vector3(x0, -1.f, z0));
        }
    m.RecalculateBounds();
    return m;
}

// The meadow is laid in kMeadowTiles x kMeadowTiles tiles of this mesh, 48 cells a side in
// all: the tiles out of view are culled, and with them most of its vertices, which a slow
// device shades one by one.
constexpr int kMeadowTiles = 8;
const engine::Mesh* MeadowTile() {
    static const engine::Mesh mesh = CellSquare("Meadow", 48 / kMeadowTiles);
    return &mesh;
}

// The field's top: its cells a few units across, far finer than the haze needs there.
const engine::Mesh* FieldTop() {
    static const engine::Mesh mesh = CellSquare("Field Top", 12);
    return &mesh;
}

}  // namespace

void BuildField() {
    Palette& pal = GetPalette();
    // The field: 40 wide, 60 long, its top at y = 0, both castles on the middle line.
    GameObject* ground = GameObject::Create("Ground");
    ground->tag = "Ground";
    ground->layer = layer::Ground;
    ground->transform().SetPosition(Vector3(0.f, -0.5f, 15.f));
    ground->transform().SetLocalScale(Vector3(40.f, 1.f, 60.f));
    ground->AddComponent<engine::BoxCollider>();
    ground->AddComponent<engine::NavMeshSource>();  // units walk on it; baked at scene load
    // Its top is drawn in cells like the meadow's, so the haze follows the distance across it
    // as it does across the meadow, and the field shows no lighter rectangle on it.
    GameObject* top = GameObject::Create("Grass", &ground->transform());
    top->layer = layer::Ground;
    top->transform().SetLocalPosition(Vector3(0.f, 0.5f, 0.f));
    top->AddComponent<engine::MeshRenderer>(FieldTop(), &pal.grass);
    // The worn lane between the castles (looks only).
    GameObject* lane = GameObject::Create("Lane");
    lane->transform().SetPosition(Vector3(0.f, 0.005f, 15.f));
    lane->transform().SetLocalScale(Vector3(3.f, 1.f, 26.f));
    lane->AddComponent<engine::MeshRenderer>(engine::GetPrimitiveMesh(engine::PrimitiveType::Plane),
                                             &pal.dirt);
    // The meadow around the field, just under its top, far enough that the haze has swallowed
    // its edge; beyond it the sky draws the hazed ground up to the horizon.
    GameObject* meadow = GameObject::Create("Meadow");
    meadow->transform().SetPosition(Vector3(0.f, -0.03f, 15.f));
    meadow->transform().SetLocalScale(Vector3(kMeadowSize, 1.f, kMeadowSize));
    const float tile = 1.f / static_cast<float>(kMeadowTiles);
    for (int i = 0; i < kMeadowTiles; ++i)
        for (int j = 0; j < kMeadowTiles; ++j) {
            GameObject* t = GameObject::Create("Meadow Tile", &meadow->transform());
            t->transform().SetLocalPosition(Vector3((static_cast<float>(i) + 0.5f) * tile - 0.5f,
                                                    0.f,
                                                    (static_cast<float>(j) + 0.5f) * tile - 0.5f));
            t->transform().SetLocalScale(Vector3(tile, 1.f, tile));
            t->AddComponent<engine::MeshRenderer>(MeadowTile(), &pal.meadow);
        }

    // The distance haze fades into the sky's horizon colour (the camera's), the ground at the
    // horizon is the meadow's, and the shadow map covers the field and what stands on it.
    using engine::RenderSettings;
    RenderSettings::Reset();
    RenderSettings::hazeStart = 90.f;
    RenderSettings::hazeDistance = 160.f;
    RenderSettings::hazeMax = 0.88f;
    RenderSettings::horizonGround = pal.meadow.color;
    RenderSettings::shadowMin = Vector3(-22.f, -0.5f, -17.f);
    RenderSettings::shadowMax = Vector3(22.f, 16.f, 47.f);
    RenderSettings::shadowStrength = 0.55f;
    // Each level grows its own landscape from its scenery seed when it is placed.
    game::Level::dressScenery = DressScenery;

    // Warm light from the upper left, soft ambient.
    GameObject* sun = GameObject::Create("Sun");
    sun->transform().SetRotation(engine::math::Euler(50.f, 30.f, 0.f));
    sun->AddComponent<engine::Light>();

    // In the match: behind and above the player's castle, the opponent's in the upper third.
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().SetPosition(Vector3(0.f, 27.f, -9.f));
    cam->transform().LookAt(Vector3(0.f, 0.f, 17.f));
    cam->AddComponent<engine::Camera>()->fieldOfView = 55.f;
}

}  // namespace content
