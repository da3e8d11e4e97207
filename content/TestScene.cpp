/*
 * Builds a small scene in code, with no scene file: two brick keeps facing each other along z, two
 * figures, a lane, a flame, a canvas and a marker that follows clicks. Registration hands the
 * build function to the scene manager, which runs it when the scene is loaded. Objects borrow
 * their materials from one shared static palette. After the build, the marker's component does the
 * per-frame work, using the line and particle system that the build attached to it.
 */
#include "content/TestScene.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/fx/LineRenderer.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/time/Time.h"
#include "engine/ui/Builders.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"

namespace content {

using namespace engine;

namespace {

// Holds the materials by value, while renderers and the flame are given plain pointers to them, so
// the palette has to outlive every object that draws with it.
struct Palette {
    Material grass{"Grass", HexColor(0x6DA544)};
    Material dirt{"Dirt", HexColor(0xA8865A)};
    Material stone{"Stone", HexColor(0x9AA3AD)};
    Material sandstone{"Sandstone", HexColor(0xD9BC8C)};
    Material blue{"Blue", HexColor(0x3B7DD8)};
    Material orange{"Orange", HexColor(0xE8772E)};
    Material skin{"Skin", HexColor(0xF1C9A5)};
    Material shield{"Shield", HexColor(0x5FE3F0, 0.35f)};
    Material flame{"Flame", Color(1.f), {0.15f, 0.05f, 0.f}, true};
};

// Built on the first call and kept until the program ends, so the material pointers stay valid and
// loading the scene again reuses the same ones.
Palette& P() {
    static Palette p;
    return p;
}

// Position and scale are local: with no parent they are world values, and under a parent they
// follow its transform, as the bricks and the figures' parts do.
GameObject* Shape(const std::string& name, PrimitiveType type, Material* m, Vector3 pos,
                  Vector3 scale = Vector3(1.f), Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform().SetLocalPosition(pos);
    go->transform().SetLocalScale(scale);
    go->AddComponent<MeshRenderer>(GetPrimitiveMesh(type), m);
    return go;
}

// A stepped wall of bricks with offset joints.
void Keep(const std::string& name, Material* m, float z, float facing) {
    GameObject* root = GameObject::Create(name);
    root->transform().SetPosition({0, 0, z});
    for (int course = 0; course < 6; ++course) {
        // Integer division steps the wall every second course: 6, 6, 5, 5, 4 and 4 bricks, set
        // back by 0, 0, 0.6, 0.6, 1.2 and 1.2.
        int bricks = 6 - course / 2;
        float offset = (course % 2) ? 0.5f : 0.f;
        float setBack = static_cast<float>(course / 2) * 0.6f;
        for (int i = 0; i < bricks; ++i) {
            // Centres the course, then shifts odd courses by half a brick; the -0.25 shares that
            // shift between both kinds. With six bricks an even course runs from -2.8 to 2.3 and
            // an odd one from -2.3 to 2.8. The 1.02 pitch leaves a 0.02 joint between bricks one
            // unit wide.
            float x = (static_cast<float>(i) - (bricks - 1) * 0.5f) * 1.02f + offset - 0.25f;
            // The set-back goes against `facing`: the player's keep at z 1 with facing 1 has its
            // top courses at z -0.2, and the enemy's at z 29 with facing -1 has them at 30.2, so
            // each wall leans away from the other.
            Shape("Brick", PrimitiveType::Cube, m, {x, 0.25f + course * 0.51f, -facing * setBack},
                  {1.f, 0.5f, 0.5f}, &root->transform());
        }
    }
}

// Moves a marker to the point of the ground under each click, with a puff of sparks, and
// keeps an aim arc from the player's keep to it.
class ClickMarker : public Component {
  public:
    // Both pointers are used without a check, so they must be set before the first Update; they
    // point to components on the marker's own object.
    LineRenderer* line = nullptr;
    ParticleSystem* sparks = nullptr;

  protected:
    void Update() override {
        transform().Rotate({0.f, 90.f * Time::deltaTime, 0.f});
        if (Input::GetMouseButtonDown(0)) {
            Camera* cam = Camera::main();
            // Leaves the whole Update, so the arc isn't redrawn in that frame either.
            if (!cam) return;
            Ray ray = cam->ScreenPointToRay(Input::mousePosition());
            // Only a ray heading down can meet the ground, and the margin keeps a nearly level one
            // from being divided by almost zero.
            if (ray.direction.y < -1e-4f) {
                // Solves for height 0 along the ray: from a height of 10 with a direction y of
                // -0.5, the distance is 20. The ground is treated as an endless plane, so a hit
                // may lie beyond the visible one.
                Vector3 hit = ray.GetPoint(-ray.origin.y / ray.direction.y);
                transform().SetPosition(hit + Vector3(0, 0.5f, 0));
                // Comes after the move, so the burst starts at the new place.
                sparks->Emit(40);
                Vector2 m = Input::mousePosition();
                Log::Info("test scene: click at (" + std::to_string(m.x) + ", " +
                          std::to_string(m.y) + ") hits the ground at (" + std::to_string(hit.x) +
                          ", " + std::to_string(hit.z) + ")");
            }
        }
        // The arc is redrawn from the marker's current position, not just on a click. The middle
        // control point is 4 above the chord's midpoint, and a quadratic curve rises half that:
        // with the marker at its starting place, the chord's middle is at height 1.85 and the
        // curve's at 3.85.
        Vector3 from(0.f, 3.2f, 0.5f), to = transform().position();
        Vector3 mid = (from + to) * 0.5f + Vector3(0, 4.f, 0);
        // Must match the loop below, whose divisor is one less than the count so that the last
        // point lands exactly on the marker.
        line->SetPositionCount(24);
        for (int i = 0; i < 24; ++i)
            line->SetPosition(i, math::QuadraticBezier(from, mid, to, i / 23.f));
    }
};

void Build() {
    Palette& p = P();
    RenderSettings::Reset();

    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().SetPosition({0.f, 10.f, -10.f});
    cam->transform().LookAt({0.f, 0.f, 9.f});
    cam->AddComponent<Camera>()->fieldOfView = 55.f;

    GameObject* sun = GameObject::Create("Sun");
    sun->transform().SetRotation(math::Euler(50.f, 35.f, 0.f));
    sun->AddComponent<Light>();

    Shape("Ground", PrimitiveType::Plane, &p.grass, {0, 0, 15}, {40, 1, 60})->tag = "Ground";
    // Raised by 0.01 because two planes at the same height would flicker against each other.
    Shape("Lane", PrimitiveType::Plane, &p.dirt, {0, 0.01f, 15}, {3, 1, 56});
    Keep("Player Keep", &p.stone, 1.f, 1.f);
    Keep("Enemy Keep", &p.sandstone, 29.f, -1.f);

    // Two figures: round helmet for the player's side, pointed for the opponent's.
    auto figure = [&](const std::string& name, Vector3 at, Material* team, bool round) {
        // The parts hang under one root at the figure's feet, so their heights are measured from
        // the ground and moving the root moves them all.
        GameObject* f = GameObject::Create(name);
        f->transform().SetPosition(at);
        Shape("Body", PrimitiveType::Capsule, team, {0, 0.9f, 0}, {0.5f, 0.45f, 0.5f},
              &f->transform());
        Shape("Head", PrimitiveType::Sphere, &p.skin, {0, 1.55f, 0}, Vector3(0.4f),
              &f->transform());
        Shape("Helmet", round ? PrimitiveType::Sphere : PrimitiveType::Cone, team, {0, 1.72f, 0},
              round ? Vector3(0.42f, 0.25f, 0.42f) : Vector3(0.4f, 0.4f, 0.4f), &f->transform());
    };
    figure("Blue Figure", {-2.f, 0, 6.f}, &p.blue, true);
    figure("Orange Figure", {2.f, 0, 8.f}, &p.orange, false);
    Shape("Tower", PrimitiveType::Cylinder, &p.stone, {-4.f, 1.f, 3.f}, {1.2f, 1.f, 1.2f});
    // Shares the blue figure's x and z, so the dome surrounds it; the material's 0.35 alpha lets
    // the figure show through.
    Shape("Shield", PrimitiveType::Sphere, &p.shield, {-2.f, 1.f, 6.f}, Vector3(2.6f));

    GameObject* marker =
        Shape("Marker", PrimitiveType::Cube, &p.orange, {0, 0.5f, 10.f}, Vector3(0.6f));
    auto* click = marker->AddComponent<ClickMarker>();
    click->line = marker->AddComponent<LineRenderer>();
    click->line->startWidth = 0.15f;
    click->line->endWidth = 0.05f;
    click->line->startColor = HexColor(0xFFF2A8);
    click->line->endColor = HexColor(0xFF8C1A, 0.6f);
    click->sparks = marker->AddComponent<ParticleSystem>();
    // Sparks come only from the burst that a click emits.
    click->sparks->playOnAwake = false;
    click->sparks->shape = ParticleShape::Sphere;
    click->sparks->startSpeed = {2.f, 5.f};
    click->sparks->startLifetime = {0.5f, 1.f};
    click->sparks->startSize = {0.08f, 0.16f};
    click->sparks->endSizeMultiplier = 0.2f;
    click->sparks->startColor = HexColor(0xFFE066);
    click->sparks->endColor = HexColor(0xE8772E);
    click->sparks->gravityModifier = 0.6f;
    // Sparks already in flight stay where they were thrown when the next click moves the marker.
    click->sparks->simulationSpace = SimulationSpace::World;

    // A steady flame over the enemy keep: rate-over-time emission, billboards.
    GameObject* fire = GameObject::Create("Flame");
    fire->transform().SetPosition({0.f, 3.3f, 29.f});
    // Turns the emitter's local +Z axis straight up.
    fire->transform().SetRotation(math::Euler(-90.f, 0.f, 0.f));
    auto* flame = fire->AddComponent<ParticleSystem>();
    flame->loop = true;
    // With lifetimes of 0.6 to 1 second, about 48 particles are alive at a time (60 x 0.8).
    flame->rateOverTime = 60.f;
    flame->startSpeed = {1.f, 2.f};
    flame->startLifetime = {0.6f, 1.f};
    flame->startSize = {0.25f, 0.4f};
    flame->endSizeMultiplier = 0.1f;
    flame->startColor = HexColor(0xFFD23F);
    flame->endColor = HexColor(0x8A8A8A, 0.4f);
    flame->renderMode = ParticleRenderMode::Billboard;
    flame->material = &p.flame;
    flame->angle = 15.f;

    // A canvas over the scene: a rounded panel with a caption, and a half-filled bar.
    namespace ui = engine::ui;
    ui::Canvas* canvas = ui::CreateCanvas("TestCanvas", 0);
    ui::Image* panel = ui::CreateImage(&canvas->transform(), "Panel", ui::Sprite::RoundedRect(24.f),
                                       engine::Color(0.08f, 0.09f, 0.12f, 0.7f));
    panel->rectTransform().Place({0.5f, 1.f}, {0.f, -110.f}, {560.f, 140.f});
    panel->raycastTarget = false;
    ui::Text* caption = ui::CreateText(&panel->transform(), "Caption", "TEST SCENE", 48.f);
    caption->rectTransform().Place({0.5f, 0.5f}, {0.f, 22.f}, {540.f, 60.f});
    ui::Image* bar = ui::CreateImage(&panel->transform(), "Bar", ui::Sprite::RoundedRect(12.f),
                                     HexColor(0x4CC94C));
    bar->rectTransform().Place({0.5f, 0.5f}, {0.f, -32.f}, {480.f, 30.f});
    bar->type = ui::Image::Type::Filled;
    bar->fillAmount = 0.5f;
    bar->raycastTarget = false;
}

}  // namespace

// Creates no objects itself, so it has to run before the scene is loaded by its number or name.
void RegisterTestScene() {
    SceneManager::Register(kTestScene, "Test", Build);
}

}  // namespace content
