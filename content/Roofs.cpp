#include "content/Roofs.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <memory>
#include <tuple>
#include <vector>

#include "content/Figures.h"
#include "content/Layers.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/castles/BrokenPart.h"
#include "game/castles/ObjectCleaner.h"
#include "game/castles/Roof.h"
#include "game/castles/RoofMaterialController.h"

namespace content {

using engine::GameObject;
using engine::Mesh;
using engine::Vector3;

namespace {

constexpr float kTileThickness = 0.12f;

// One tile of the broken roof: its mesh and box in its own frame, which lies in its slope
// (z along the slope's outward normal), and where that frame sits in the roof's.
struct Tile {
    Mesh mesh;                     // while it is made
    const Mesh* shared = nullptr;  // the model's mesh of its shape
    Vector3 position{0.f};
    engine::Quaternion rotation{1, 0, 0, 0};
    Vector3 boxCenter{0.f}, boxSize{1.f};
};

// The roof's model and its tiles, made once per roof size and shared by every roof of that
// size (the renderer batches them).
struct RoofModel {
    Vector3 size{0.f};
    Mesh whole;
    std::vector<Tile> tiles;
    // One mesh per tile shape: the slopes repeat each other turned half round, so the twelve
    // tiles of a roof share six meshes (and six instanced draws).
    std::deque<Mesh> tileMeshes;
};

// The tile's corners, rounded to a millimetre and sorted: equal for two tiles of one shape.
std::vector<std::tuple<long, long, long>> ShapeKey(const Mesh& m) {
    std::vector<std::tuple<long, long, long>> key;
    for (const Vector3& p : m.positions)
        key.emplace_back(std::lround(p.x * 1000.f), std::lround(p.y * 1000.f),
                         std::lround(p.z * 1000.f));
    std::sort(key.begin(), key.end());
    return key;
}

// The slopes of a hipped roof over a w x d rectangle (origin at the middle of the eaves), ridge
// h above them along x, cut into tiles: each long slope into two end triangles and two middle
// quads, each hip end into two triangles. Outer corners only, in order around each tile.
std::vector<std::vector<Vector3>> TileOutlines(float w, float h, float d) {
    const float hw = w * 0.5f, hd = d * 0.5f, r = std::max(hw - hd, 0.f);
    const Vector3 R1(-r, h, 0.f), R2(r, h, 0.f), Rm(0.f, h, 0.f);
    std::vector<std::vector<Vector3>> out;
    for (float s : {1.f, -1.f}) {  // the front slope, then the back one
        const float z = hd * s;
        out.push_back({Vector3(-hw, 0, z), Vector3(-r, 0, z), R1});
        out.push_back({Vector3(-r, 0, z), Vector3(0, 0, z), Rm, R1});
        out.push_back({Vector3(0, 0, z), Vector3(r, 0, z), R2, Rm});
        out.push_back({Vector3(r, 0, z), Vector3(hw, 0, z), R2});
    }
    for (float s : {-1.f, 1.f}) {  // the hip ends
        const float x = hw * s;
        const Vector3 ridge = s < 0.f ? R1 : R2;
        out.push_back({Vector3(x, 0, -hd), Vector3(x, 0, 0), ridge});
        out.push_back({Vector3(x, 0, 0), Vector3(x, 0, hd), ridge});
    }
    return out;
}

Tile MakeTile(const std::vector<Vector3>& outline, const Vector3& roofInside) {
    Vector3 mid(0.f);
    for (const Vector3& p : outline)
        mid += p;
    mid /= static_cast<float>(outline.size());
    Vector3 n = glm::normalize(glm::cross(outline[1] - outline[0], outline[2] - outline[0]));
    if (glm::dot(n, mid - roofInside) < 0.f) n = -n;
    // The tile's frame: z out of the slope, x along the eaves, y up the slope.
    const Vector3 x = glm::normalize(glm::cross(engine::math::kUp, n));
    const Vector3 y = glm::cross(n, x);
    Tile t;
    t.position = mid - n * (kTileThickness * 0.5f);
    t.rotation = glm::quat_cast(glm::mat3(x, y, n));
    const glm::mat3 toLocal = glm::transpose(glm::mat3(x, y, n));
    std::vector<Vector3> outer, inner;
    Vector3 lo(1e9f), hi(-1e9f);
    for (const Vector3& p : outline) {
        const Vector3 o = toLocal * (p - t.position);
        const Vector3 i = o - Vector3(0.f, 0.f, kTileThickness);
        outer.push_back(o);
        inner.push_back(i);
        lo = glm::min(lo, glm::min(o, i));
        hi = glm::max(hi, glm::max(o, i));
    }
    const Vector3 inside(0.f);  // the tile is a convex prism around its own origin
    const size_t k = outline.size();
    if (k == 3) {
        t.mesh.AddTriangleAround(outer[0], outer[1], outer[2], inside);
        t.mesh.AddTriangleAround(inner[0], inner[1], inner[2], inside);
    } else {
        t.mesh.AddQuadAround(outer[0], outer[1], outer[2], outer[3], inside);
        t.mesh.AddQuadAround(inner[0], inner[1], inner[2], inner[3], inside);
    }
    for (size_t a = 0; a < k; ++a) {
        const size_t b = (a + 1) % k;
        t.mesh.AddQuadAround(outer[a], outer[b], inner[b], inner[a], inside);
    }
    t.mesh.name = "RoofTile";
    t.mesh.RecalculateBounds();
    t.boxCenter = (lo + hi) * 0.5f;
    t.boxSize = glm::max(hi - lo, Vector3(0.02f));
    return t;
}

const RoofModel& ModelFor(const Vector3& size) {
    static std::vector<std::unique_ptr<RoofModel>> models;
    for (const auto& m : models)
        if (m->size == size) return *m;
    auto m = std::make_unique<RoofModel>();
    m->size = size;
    m->whole.name = "Roof";
    const Vector3 inside(0.f, size.y * 0.3f, 0.f);
    for (const auto& outline : TileOutlines(size.x, size.y, size.z)) {
        if (outline.size() == 3)
            m->whole.AddTriangleAround(outline[0], outline[1], outline[2], inside);
        else
            m->whole.AddQuadAround(outline[0], outline[1], outline[2], outline[3], inside);
        Tile t = MakeTile(outline, inside);
        const auto key = ShapeKey(t.mesh);
        for (const Mesh& seen : m->tileMeshes)
            if (ShapeKey(seen) == key) t.shared = &seen;
        if (!t.shared) t.shared = &m->tileMeshes.emplace_back(t.mesh);
        t.mesh = Mesh();
        m->tiles.push_back(std::move(t));
    }
    // The underside, seen through the see-through roof and from below.
    const float hw = size.x * 0.5f, hd = size.z * 0.5f;
    m->whole.AddQuadAround(Vector3(-hw, 0, -hd), Vector3(hw, 0, -hd), Vector3(hw, 0, hd),
                           Vector3(-hw, 0, hd), inside);
    m->whole.RecalculateBounds();
    models.push_back(std::move(m));
    return *models.back();
}

}  // namespace

game::Roof* BuildRoof(const RoofSpec& spec, game::PlayerType side, engine::Transform& block,
                      const Vector3& blockOrigin) {
    Palette& pal = GetPalette();
    const bool player = side == game::PlayerType::Player;
    engine::Material* look = player ? &pal.playerRoof : &pal.enemyRoof;
    const int objects = layer::ObjectsOf(side);
    const RoofModel& model = ModelFor(spec.size);

    GameObject* o = GameObject::Create("Roof", &block);
    o->tag = "Roof";
    o->layer = objects;  // only the other side's arrows meet it
    o->transform().SetLocalPosition(spec.position - blockOrigin);
    auto* body = o->AddComponent<engine::Rigidbody>();
    body->SetKinematic(true);
    body->SetMass(4.f);
    // The roof's reach: inside its slopes, clear of the posts it rests on.
    auto* reach = o->AddComponent<engine::BoxCollider>();
    reach->SetTrigger(true);
    reach->SetSize(Vector3(spec.size.x * 0.9f, spec.size.y * 0.7f, spec.size.z * 0.9f));
    reach->SetCenter(Vector3(0.f, 0.05f + spec.size.y * 0.35f, 0.f));
    auto* roof = o->AddComponent<game::Roof>();

    GameObject* whole = GameObject::Create("RoofWhole", &o->transform());
    auto* wholeLook = whole->AddComponent<engine::MeshRenderer>(&model.whole, look);
    roof->clearObject = whole;

    GameObject* broken = GameObject::Create("RoofBroken", &o->transform());
    for (const Tile& t : model.tiles) {
        GameObject* p = GameObject::Create("RoofTile", &broken->transform());
        p->layer = objects;
        p->transform().SetLocalPosition(t.position);
        p->transform().SetLocalRotation(t.rotation);
        p->AddComponent<engine::MeshRenderer>(t.shared, look);
        auto* box = p->AddComponent<engine::BoxCollider>();
        box->SetSize(t.boxSize);
        box->SetCenter(t.boxCenter);
        auto* rb = p->AddComponent<engine::Rigidbody>();
        rb->SetKinematic(true);
        rb->SetMass(0.5f);
        p->AddComponent<game::BrokenPart>();
        auto* cleaner = p->AddComponent<game::ObjectCleaner>();
        cleaner->hasCollider = true;
        cleaner->hasRigidbody = true;
        roof->smallPartsR.push_back(rb);
        roof->smallPartsC.push_back(box);
    }
    broken->SetActive(false);
    roof->brokenObject = broken;

    // Only the player's camera looks down over its own castle's roof.
    if (player) {
        GameObject* shade = GameObject::Create("RoofShade", &block);
        shade->layer = objects;
        shade->transform().SetLocalPosition(spec.shadeCenter - blockOrigin);
        auto* volume = shade->AddComponent<engine::BoxCollider>();
        volume->SetTrigger(true);
        volume->SetSize(spec.shadeSize);
        auto* see = shade->AddComponent<game::RoofMaterialController>();
        see->myMaterial = look;
        see->transparentMaterial = &pal.playerRoofSeeThrough;
        see->meshRenderer = wholeLook;
        roof->roofMaterialController = see;
    }
    return roof;
}

}  // namespace content
