/*
 * Grows the landscape around the field from a seed. Six low-poly meshes are put together once from
 * engine primitives, and the props share these meshes and one material per kind, differing only by
 * transform and tint. DressScenery takes its random numbers from a single generator, so one more
 * draw anywhere shifts whatever is placed after it. Ground props get their place from MeadowPoint,
 * which rejects points in the free zone; clouds are placed directly and handed to CloudDrift,
 * which moves them every frame.
 */
#include "content/Scenery.h"

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/time/Time.h"

namespace content {

using engine::GameObject;
using engine::HexColor;
using engine::Material;
using engine::Matrix4;
using engine::Mesh;
using engine::Vector3;

namespace {

constexpr float kTau = 6.2831853f;
// The loops in DressScenery and PlannedSceneryCounts both read these, so the reported counts
// follow any change here.
constexpr int kPines = 70, kLeafTrees = 60, kBushes = 90, kRocks = 50, kClouds = 12;
const Vector3 kFieldCentre(0.f, 0.f, 15.f);

// The scenery's own generator (SplitMix64): the match's random sequence is never touched.
class SceneryRandom {
  public:
    explicit SceneryRandom(uint32_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE5ABull) {}
    float Next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        // The top 24 bits are as many as a float holds exactly, so the result runs from 0 up to
        // but never reaching 1.
        return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }

  private:
    uint64_t state_;
};

// A repeatable number from -1 to 1 for a point, so that corners shared by faces move alike.
float Hash(const Vector3& p, uint32_t salt) {
    auto q = [](float v) {
        // Rounding to thousandths gives corners that differ only by float error the same hash:
        // 0.25 and 0.2500001 both become 250.
        return static_cast<uint32_t>(static_cast<int32_t>(std::lround(v * 1000.f)));
    };
    uint32_t h = q(p.x) * 73856093u ^ q(p.y) * 19349663u ^ q(p.z) * 83492791u ^ salt * 2654435761u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    // The low 16 bits map 0 to -1 and 65535 to 1.
    return static_cast<float>(h & 0xFFFFu) / 32767.5f - 1.f;
}

// Adds `part`'s triangles to `into` moved by `m`, each corner pushed out or in by up to
// `jitter` of its distance from the part's centre: flat faces that read as hand-cut.
void Append(Mesh& into, const Mesh& part, const Matrix4& m, float jitter = 0.f, uint32_t salt = 0) {
    // The push is applied before `m`, in the part's own unscaled space, and hashed from the
    // unmoved corner. Triangles that meet at a corner therefore stay joined; with a jitter of 0.18
    // a corner ends between 0.82 and 1.18 of its old distance.
    auto place = [&](const Vector3& p) {
        Vector3 q = p * (1.f + jitter * Hash(p, salt));
        return Vector3(m * engine::Vector4(q, 1.f));
    };
    for (size_t i = 0; i + 2 < part.indices.size(); i += 3)
        into.AddTriangle(place(part.positions[part.indices[i]]),
                         place(part.positions[part.indices[i + 1]]),
                         place(part.positions[part.indices[i + 2]]));
}

Matrix4 At(Vector3 position, Vector3 scale = Vector3(1.f)) {
    return engine::math::TRS(position, engine::math::kIdentity, scale);
}

// The meshes, built once: origins at the foot, sizes of a tree of scale 1.
struct SceneryMeshes {
    Mesh trunk{"Trunk"}, pine{"Pine"}, leaves{"Leaves"}, bush{"Bush"}, rock{"Rock"}, cloud{"Cloud"};
    SceneryMeshes() {
        Append(trunk, engine::MakeCylinder(0.5f, 1.f, 6),
               At({0.f, 0.8f, 0.f}, {0.36f, 1.6f, 0.36f}));
        // Three cones stacked, each narrower: a fir.
        const Mesh cone = engine::MakeCone(0.5f, 1.f, 7);
        // The cones are 1.8, 1.6 and 1.4 tall but only 1.1 and 1.0 apart, so each overlaps the one
        // below and no gap shows.
        Append(pine, cone, At({0.f, 2.0f, 0.f}, {2.6f, 1.8f, 2.6f}));
        Append(pine, cone, At({0.f, 3.1f, 0.f}, {2.0f, 1.6f, 2.0f}));
        Append(pine, cone, At({0.f, 4.1f, 0.f}, {1.3f, 1.4f, 1.3f}));
        // A lumpy crown: a coarse ball with its corners pushed about.
        const Mesh ball = engine::MakeSphere(0.5f, 7, 5);
        Append(leaves, ball, At({0.f, 2.9f, 0.f}, {2.8f, 2.5f, 2.8f}), 0.18f, 1);
        // Bush and rock reach a little below zero (0.35 - 0.5 = -0.15 for the bush before jitter),
        // so they sit in the ground instead of resting on a point.
        Append(bush, ball, At({0.f, 0.35f, 0.f}, {1.5f, 1.0f, 1.5f}), 0.2f, 2);
        Append(rock, engine::MakeSphere(0.5f, 6, 4), At({0.f, 0.2f, 0.f}, {1.3f, 0.8f, 1.0f}), 0.3f,
               3);
        // Puffs along a flat bottom.
        const Vector3 puffs[5] = {{0.f, 0.f, 0.f},
                                  {0.9f, -0.1f, 0.2f},
                                  {-0.9f, -0.1f, -0.1f},
                                  {0.4f, 0.35f, -0.1f},
                                  {-0.35f, 0.3f, 0.15f}};
        const float sizes[5] = {1.4f, 1.0f, 1.1f, 1.0f, 0.9f};
        // Each puff has its own salt, otherwise all five would show the same lumps.
        for (int i = 0; i < 5; ++i)
            Append(cloud, ball, At(puffs[i], Vector3(sizes[i], sizes[i] * 0.6f, sizes[i] * 0.8f)),
                   0.1f, static_cast<uint32_t>(4 + i));
        // Bounds come after the last Append, so that they cover all the parts of a mesh.
        for (Mesh* m : {&trunk, &pine, &leaves, &bush, &rock, &cloud})
            m->RecalculateBounds();
    }
};

// Built on the first call and kept until the program ends, because the renderers are given
// pointers to these meshes.
const SceneryMeshes& Meshes() {
    static SceneryMeshes meshes;
    return meshes;
}

// One material per kind; the scenery casts no shadows (the map covers the field only).
struct SceneryLooks {
    Material trunk, pine, leaves, bush, rock, cloud;
    SceneryLooks() {
        auto make = [](Material& m, const char* name, uint32_t rgb) {
            m.name = name;
            m.color = HexColor(rgb);
            m.castsShadows = false;
        };
        make(trunk, "Trunk", 0x7A5230);
        make(pine, "Pine", 0x3E7B3C);
        make(leaves, "Leaves", 0x5E9C38);
        make(bush, "Bush", 0x4C8C34);
        make(rock, "Rock", 0x9A978E);
        make(cloud, "Cloud", 0xFFFFFF);
        cloud.emission = Vector3(0.22f, 0.22f, 0.24f);  // lit from within, as clouds read
    }
};

SceneryLooks& Looks() {
    static SceneryLooks looks;
    return looks;
}

// Moves the clouds slowly along +x and brings each back upwind once it is far past the field.
class CloudDrift : public engine::Component {
  public:
    // The transforms are not owned; DressScenery creates them as children of the object that
    // carries the drift.
    struct Cloud {
        engine::Transform* transform;
        float speed;
    };
    std::vector<Cloud> clouds;
    static constexpr float kReach = 480.f;

  protected:
    void Update() override {
        const float dt = engine::Time::deltaTime;
        for (Cloud& c : clouds) {
            Vector3 p = c.transform->localPosition();
            p.x += c.speed * dt;
            // Taking off the full width keeps the overshoot: 480.5 becomes -479.5. Only the +x end
            // is checked, so speeds must be positive.
            if (p.x > kReach) p.x -= 2.f * kReach;
            c.transform->SetLocalPosition(p);
        }
    }
};

engine::MeshRenderer* Prop(engine::Transform* parent, const char* name, const Mesh& mesh,
                           Material& material, Vector3 at, float yaw, Vector3 scale,
                           engine::Color tint) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform().SetLocalPosition(at);
    o->transform().SetLocalRotation(engine::math::Euler(0.f, yaw, 0.f));
    o->transform().SetLocalScale(scale);
    auto* r = o->AddComponent<engine::MeshRenderer>(&mesh, &material);
    r->tint = tint;
    return r;
}

// A point on the meadow between `near` and `far` from the field's centre, denser close in,
// outside the free zone.
Vector3 MeadowPoint(SceneryRandom& rng, float near, float far) {
    // Each attempt uses two draws, so changing the free zone also changes everything placed later
    // from the same seed.
    for (int attempt = 0; attempt < 64; ++attempt) {
        float a = rng.Range(0.f, kTau);
        // The power pulls points inward: for trees (27 to 230) a draw of 0.5 gives a radius of
        // about 94, where an even spread would give 128.5.
        float r = near + (far - near) * std::pow(rng.Next(), 1.6f);
        Vector3 p = kFieldCentre + Vector3(std::cos(a) * r, 0.f, std::sin(a) * r);
        if (!InSceneryFreeZone(p.x, p.z)) return p;
    }
    return kFieldCentre + Vector3(far, 0.f, 0.f);  // the far side is always free
}

// A tint around white: `v` sets the brightness, and `warm` raises red by what it takes from blue.
// With v = 1 and warm = 0.04 it is (1.04, 1, 0.96).
engine::Color Shade(SceneryRandom& rng, float spread) {
    float v = rng.Range(1.f - spread, 1.f + spread);
    float warm = rng.Range(-0.04f, 0.04f);
    return engine::Color(v + warm, v, v - warm, 1.f);
}

}  // namespace

// The two rectangles meet at z = -20, which belongs to the strip, so no line between them is left
// open to props. The strip is wider than the field and off centre: (30, -30) is kept clear, (30,
// 0) is not.
bool InSceneryFreeZone(float x, float z) {
    const bool field = std::abs(x) < 25.f && z > -20.f && z < 50.f;
    const bool behindPlayer = x > -32.f && x < 42.f && z > -44.f && z <= -20.f;
    return field || behindPlayer;
}

SceneryCounts PlannedSceneryCounts() {
    return {kPines + kLeafTrees, kBushes, kRocks, kClouds};
}

// Props are placed in local coordinates but tested against a world-space zone, so `parent` must
// sit at the world origin, unturned and unscaled. Each call adds another landscape.
void DressScenery(uint32_t seed, engine::Transform& parent) {
    const SceneryMeshes& m = Meshes();
    SceneryLooks& looks = Looks();
    SceneryRandom rng(seed);
    engine::Transform* root = &GameObject::Create("Landscape", &parent)->transform();

    for (int i = 0; i < kPines + kLeafTrees; ++i) {
        const bool pine = i < kPines;
        Vector3 at = MeadowPoint(rng, 27.f, 230.f);
        float size = rng.Range(0.8f, 1.5f);
        float yaw = rng.Range(0.f, 360.f);
        Vector3 scale(size * rng.Range(0.9f, 1.1f), size, size * rng.Range(0.9f, 1.1f));
        engine::MeshRenderer* crown =
            Prop(root, pine ? "Pine" : "Tree", pine ? m.pine : m.leaves,
                 pine ? looks.pine : looks.leaves, at, yaw, scale, Shade(rng, 0.12f));
        // The trunk hangs on the crown with no offset, since both meshes are modelled from the
        // same foot; it takes over the crown's place, yaw and scale.
        Prop(&crown->transform(), "Trunk", m.trunk, looks.trunk, Vector3(0.f), 0.f, Vector3(1.f),
             Shade(rng, 0.1f));
    }
    for (int i = 0; i < kBushes; ++i) {
        Vector3 at = MeadowPoint(rng, 26.f, 140.f);
        float size = rng.Range(0.6f, 1.4f);
        Prop(root, "Bush", m.bush, looks.bush, at, rng.Range(0.f, 360.f), Vector3(size),
             Shade(rng, 0.12f));
    }
    for (int i = 0; i < kRocks; ++i) {
        Vector3 at = MeadowPoint(rng, 26.f, 170.f);
        float size = rng.Range(0.5f, 1.8f);
        Prop(root, "Rock", m.rock, looks.rock, at, rng.Range(0.f, 360.f),
             Vector3(size, size * rng.Range(0.6f, 1.1f), size), Shade(rng, 0.1f));
    }

    GameObject* sky = GameObject::Create("Clouds", root);
    auto* drift = sky->AddComponent<CloudDrift>();
    for (int i = 0; i < kClouds; ++i) {
        float a = rng.Range(0.f, kTau);
        float r = rng.Range(170.f, 420.f);
        Vector3 at =
            kFieldCentre + Vector3(std::cos(a) * r, rng.Range(55.f, 95.f), std::sin(a) * r);
        float size = rng.Range(9.f, 18.f);
        // The small yaw keeps a cloud's long side roughly along its drift.
        engine::MeshRenderer* c = Prop(&sky->transform(), "Cloud", m.cloud, looks.cloud, at,
                                       rng.Range(-20.f, 20.f), Vector3(size), Shade(rng, 0.03f));
        drift->clouds.push_back({&c->transform(), rng.Range(1.2f, 2.8f)});
    }
}

}  // namespace content
