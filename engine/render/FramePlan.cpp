/*
 * Turns the scene's mesh renderers and plan sources into a FramePlan, in which each draw group is
 * one contiguous run of instances. BuildFramePlan copies the camera, light and haze settings,
 * culls renderers against the view and gathers instances in one list per group; sources add to the
 * same lists through Builder. It then orders the groups, copies the lists out and joins
 * neighbouring casters into shadow batches. The lists live in one static Scratch that is reset at
 * the start of each build, so builds must not overlap.
 */
#include "engine/render/FramePlan.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include <glm/gtc/matrix_access.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PlanSource.h"

namespace engine {

namespace {

// What an opaque material's draw depends on besides its colour (see Material::SameLook).
struct Look {
    Vector3 emission{0.f};
    float rim = 0.f, mortar = 0.f, freshFaces = 0.f, nearFade = 0.f;
    bool unlit = false, castsShadows = true;
    bool operator==(const Look&) const = default;
};

// A transparent group is one material's (its instances sort back to front within it); an
// opaque group is one look's, `material` left null.
struct GroupKey {
    const Mesh* mesh;
    const Material* material;
    Look look;
    bool transparent;
    bool operator==(const GroupKey&) const = default;
};

// `fades`: whether an instance may come within the material's near fade of the eye.
GroupKey KeyOf(const Mesh* mesh, const Material* mat, bool transparent, bool fades = true) {
    // The material pointer already tells transparent groups apart, so the look stays at its
    // defaults and must not be read for them.
    if (transparent) return {mesh, mat, {}, true};
    // Without fading the key stores a near fade of 0, so distant instances of a fading material
    // can share a group with materials that have no fade.
    return {mesh,
            nullptr,
            {mat->emission, mat->rim, mat->mortar, mat->freshFaces, fades ? mat->nearFade : 0.f,
             mat->unlit, mat->castsShadows},
            false};
}

// Mixes every field that equality compares. A field added to Look belongs here too, or keys
// differing only in it collide.
struct GroupKeyHash {
    size_t operator()(const GroupKey& k) const {
        size_t h = std::hash<const void*>()(k.mesh);
        auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
        mix(std::hash<const void*>()(k.material));
        for (float f : {k.look.emission.x, k.look.emission.y, k.look.emission.z, k.look.rim,
                        k.look.mortar, k.look.freshFaces, k.look.nearFade})
            mix(std::hash<float>()(f));
        mix((k.look.unlit ? 1u : 0u) | (k.look.castsShadows ? 2u : 0u) | (k.transparent ? 4u : 0u));
        return h;
    }
};

// Scratch kept between frames so a steady scene allocates nothing.
struct Scratch {
    // Maps a key to its slot in keys, materials and lists, which grow together and share indices.
    std::unordered_map<GroupKey, size_t, GroupKeyHash> index;
    std::vector<GroupKey> keys;
    std::vector<const Material*> materials;  // each group's first material
    std::vector<std::vector<PlanInstance>> lists;
    std::vector<size_t> order;
    std::vector<std::pair<float, size_t>> transparent;
    std::unordered_map<const Mesh*, size_t> shadowRank;
    std::vector<std::pair<size_t, size_t>> ranked;
    // Slots below this belong to the current build; those above it are left from earlier builds
    // and keep their capacity.
    size_t used = 0;

    // Finds or opens the list for a group. The reference holds only until another group is added,
    // since growing the outer vector moves the inner ones.
    std::vector<PlanInstance>& ListFor(const Mesh* mesh, const Material* mat, bool transparent,
                                       bool fades = true) {
        const GroupKey key = KeyOf(mesh, mat, transparent, fades);
        auto [it, added] = index.try_emplace(key, used);
        if (added) {
            // A slot is created only when no old one is free; otherwise its list is cleared and
            // its memory reused.
            if (used == lists.size()) {
                lists.emplace_back();
                keys.push_back(key);
                materials.push_back(mat);
            }
            keys[used] = key;
            // An opaque group keeps the first material seen. Others may join it because their look
            // is equal and colour travels with each instance.
            materials[used] = mat;
            lists[used].clear();
            ++used;
        }
        return lists[it->second];
    }
    void Reset() {
        index.clear();
        used = 0;
    }
};

Scratch& S() {
    static Scratch s;
    return s;
}

// Six planes taken from the rows of the view-projection matrix. Clip space keeps a point when -w
// <= x <= w, so row 3 plus row 0 gives the left plane and row 3 minus row 0 the right; y and z
// follow the same pattern. Depth must run from -1 to 1, as the camera's projection makes it.
struct Frustum {
    Vector4 planes[6];
    explicit Frustum(const Matrix4& m) {
        Vector4 r0 = glm::row(m, 0), r1 = glm::row(m, 1), r2 = glm::row(m, 2), r3 = glm::row(m, 3);
        planes[0] = r3 + r0;
        planes[1] = r3 - r0;
        planes[2] = r3 + r1;
        planes[3] = r3 - r1;
        planes[4] = r3 + r2;
        planes[5] = r3 - r2;
        // Unit normals make the plane equation a distance in world units, which Visible compares
        // with a radius.
        for (Vector4& p : planes) {
            float len = glm::length(Vector3(p));
            if (len > 0.f) p /= len;
        }
    }
    // Rejects a sphere only when it is wholly behind one plane: at distance -3, radius 2 is
    // rejected and radius 4 kept. One just outside a corner may still pass, which costs a draw but
    // hides nothing.
    bool Visible(const Vector3& c, float r) const {
        for (const Vector4& p : planes)
            if (glm::dot(Vector3(p), c) + p.w < -r) return false;
        return true;
    }
};

// Length of the longest basis column, used to scale a bounding radius: scales 1, 2 and 3 give 3.
// Squares are compared so that one root is enough.
float MaxScale(const Matrix4& m) {
    float sx = glm::dot(Vector3(m[0]), Vector3(m[0]));
    float sy = glm::dot(Vector3(m[1]), Vector3(m[1]));
    float sz = glm::dot(Vector3(m[2]), Vector3(m[2]));
    return std::sqrt(std::max({sx, sy, sz}));
}

// The view of the build that plan sources get. It refers to the caller's plan and frustum, so it
// must not be kept after AddToPlan returns.
class Builder final : public PlanBuilder {
  public:
    Builder(FramePlan& plan, Scratch& s, const Frustum& f, const Quaternion& rotation)
        : plan_(plan), s_(s), frustum_(f), rotation_(rotation) {}
    Vector3 cameraPosition() const override { return plan_.cameraPosition; }
    Vector3 cameraForward() const override { return plan_.cameraForward; }
    Quaternion cameraRotation() const override { return rotation_; }
    bool Visible(const Vector3& centre, float radius) override {
        if (frustum_.Visible(centre, radius)) return true;
        // Every failed test counts as one culled instance, so testing an instance twice would
        // count it twice.
        ++plan_.culledInstances;
        return false;
    }
    std::vector<PlanInstance>& Group(const Mesh* mesh, const Material* material,
                                     bool transparent) override {
        // Leaves fades at true, so instances from sources keep the material's near fade at
        // whatever distance they are.
        return s_.ListFor(mesh, material, transparent);
    }
    std::vector<ColorVertex>& lineVertices() override { return plan_.lineVertices; }
    std::vector<uint32_t>& lineIndices() override { return plan_.lineIndices; }

  private:
    FramePlan& plan_;
    Scratch& s_;
    const Frustum& frustum_;
    Quaternion rotation_;
};

// A renderer's colour this frame: the material's, its tint, and a flash toward white. Colours
// past 1 are fine here: the shader lights them and the target clamps, so a flash reads white.
Color InstanceColor(const MeshRenderer& r, const Material& mat) {
    Color c = mat.color * r.tint;
    // The tint changes colour but not opacity. A flash of 0.5 then takes a channel from 0.5 to
    // 1.5.
    c.w = mat.color.w;
    if (float f = r.flashAmount(); f > 0.f) c = glm::mix(c, Color(2.5f, 2.5f, 2.5f, c.w), f);
    return c;
}

}  // namespace

// Fits an orthographic light view around a box by taking the box's corners into light space and
// using their bounds as the extents.
Matrix4 FitShadowProjection(const Vector3& lightDirection, const Vector3& lo, const Vector3& hi) {
    const Vector3 centre = (lo + hi) * 0.5f;
    // Half the diagonal plus 1 sets the eye outside the box: sides 2, 3 and 6 have diagonal 7, so
    // 4.5.
    const float radius = glm::length(hi - lo) * 0.5f + 1.f;
    const Vector3 dir = glm::normalize(lightDirection);
    // A light that is nearly vertical is parallel to the y axis, which would leave lookAt no
    // sideways direction, so z serves as up.
    const Vector3 up = std::abs(dir.y) > 0.99f ? Vector3(0.f, 0.f, 1.f) : Vector3(0.f, 1.f, 0.f);
    const Matrix4 view = glm::lookAtLH(centre - dir * radius, centre, up);
    Vector3 a(1e9f), b(-1e9f);
    for (int i = 0; i < 8; ++i) {
        // The three bits of i pick the corner: 5 is binary 101 and takes hi.x, lo.y, hi.z.
        Vector3 corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
        Vector3 v = Vector3(view * Vector4(corner, 1.f));
        a = glm::min(a, v);
        b = glm::max(b, v);
    }
    // A little depth to spare so casters just above the box still land in the map.
    return glm::orthoLH_NO(a.x, b.x, a.y, b.y, a.z - 20.f, b.z + 1.f) * view;
}

Registry<PlanSource>& PlanSource::sources() {
    static Registry<PlanSource> r;
    return r;
}

void BuildFramePlan(const Camera& camera, int width, int height, FramePlan& plan) {
    plan.width = width;
    plan.height = height;
    const Transform& ct = camera.transform();
    plan.cameraPosition = ct.position();
    plan.cameraForward = ct.forward();
    plan.view = camera.worldToCameraMatrix();
    // The aspect comes from the size passed in, not from Screen, so the two may differ.
    plan.projection =
        camera.projectionMatrix(height > 0 ? static_cast<float>(width) / height : 1.f);
    plan.viewProjection = plan.projection * plan.view;
    plan.skyGradient = camera.clearFlags == CameraClearFlags::SkyGradient;
    plan.clearColor = plan.skyGradient ? camera.skyHorizon : camera.backgroundColor;
    plan.skyTop = camera.skyTop;
    plan.skyHorizon = camera.skyHorizon;
    if (Light* light = Light::main()) {
        plan.lightDirection = light->transform().forward();
        plan.lightColor = light->color * light->intensity;
    } else {
        plan.lightDirection = glm::normalize(Vector3(0.3f, -1.f, 0.2f));
        plan.lightColor = Color(1.f);
    }
    plan.ambient = RenderSettings::ambientLight;
    plan.quality = RenderQuality::current;
    plan.hazeStart = RenderSettings::hazeStart;
    plan.hazeDistance = std::max(RenderSettings::hazeDistance, 1e-3f);
    plan.hazeMax = std::clamp(RenderSettings::hazeMax, 0.f, 1.f);
    {
        // Flat ground lit as the mesh shader lights it, with no shadow.
        const float sun = std::max(-plan.lightDirection.y, 0.f);
        Vector3 lit = Vector3(RenderSettings::horizonGround) *
                      (Vector3(plan.ambient) + Vector3(plan.lightColor) * sun);
        plan.horizonGround = Color(lit, 1.f);
    }
    const Vector3 lo = RenderSettings::shadowMin, hi = RenderSettings::shadowMax;
    // An empty or inverted box turns shadows off, as does a quality other than High. The light
    // matrix is then left as it was, so read it only when shadows is set.
    plan.shadows = plan.quality == Quality::High && hi.x > lo.x && hi.y > lo.y && hi.z > lo.z;
    plan.shadowStrength = std::clamp(RenderSettings::shadowStrength, 0.f, 1.f);
    if (plan.shadows) plan.lightViewProjection = FitShadowProjection(plan.lightDirection, lo, hi);

    plan.instances.clear();
    plan.groups.clear();
    plan.lineVertices.clear();
    plan.lineIndices.clear();
    plan.culledInstances = 0;

    Scratch& s = S();
    s.Reset();
    const Frustum frustum(plan.viewProjection);
    const Vector3 eye = plan.cameraPosition, fwd = plan.cameraForward;

    for (MeshRenderer* r : MeshRenderer::all()) {
        const Mesh* mesh = r->mesh;
        const Material* mat = r->material;
        if (!mesh || !mat || mesh->indices.empty()) continue;
        Matrix4 model = r->transform().localToWorldMatrix();
        Vector3 centre = Vector3(model * Vector4(mesh->boundsCenter, 1.f));
        if (!frustum.Visible(centre, mesh->boundsRadius * MaxScale(model))) {
            ++plan.culledInstances;
            continue;
        }
        // Every point of the mesh lies beyond its bounding sphere's near side.
        const bool fades =
            mat->nearFade > 0.f &&
            glm::length(centre - eye) - mesh->boundsRadius * MaxScale(model) < mat->nearFade;
        // Near fade splits one material by distance: at 10 away with radius 2, the near side is at
        // 8, so a fade of 5 puts the instance in the group without fade. The stored depth is
        // measured along the camera's forward, not straight to the eye.
        s.ListFor(mesh, mat, mat->transparent(), fades)
            .push_back({{model, InstanceColor(*r, *mat)}, glm::dot(centre - eye, fwd)});
    }

    // Sources run after the renderers, so groups they open come later in first-seen order.
    Builder builder(plan, s, frustum, ct.rotation());
    for (PlanSource* source : PlanSource::all())
        source->AddToPlan(builder);

    // Opaque groups first: the shadow casters side by side by shadow mesh (in the order the
    // meshes were first seen), so that each shadow mesh is one draw of the shadow pass, then
    // the rest in first-seen order; then transparent ones from far to near.
    std::vector<size_t>& order = s.order;
    order.clear();
    // A source may ask for a group and add nothing; skipping empty lists also keeps the depth
    // averages below from dividing by zero.
    for (size_t i = 0; i < s.used; ++i)
        if (!s.keys[i].transparent && !s.lists[i].empty()) order.push_back(i);
    const size_t opaqueCount = order.size();
    // Different meshes with the same shadow proxy count as one here, so their groups can share a
    // batch.
    auto shadowMesh = [&s](size_t i) {
        const Mesh* m = s.keys[i].mesh;
        return m->shadowProxy ? m->shadowProxy : m;
    };
    // Valid for opaque groups only, because a transparent key's default look would pass for a
    // caster.
    auto casts = [&s, &plan](size_t i) {
        return plan.shadows && !s.keys[i].look.unlit && s.keys[i].look.castsShadows;
    };
    {
        auto& rank = s.shadowRank;
        rank.clear();
        std::vector<std::pair<size_t, size_t>>& ranked = s.ranked;  // (rank, group)
        ranked.clear();
        for (size_t i : order) {
            // Groups that cast nothing get the highest rank and go last. Shadow meshes A, none, B,
            // A rank 0, max, 1, 0, giving the group order 0, 3, 2, 1.
            size_t r = SIZE_MAX;
            if (casts(i)) r = rank.try_emplace(shadowMesh(i), rank.size()).first->second;
            ranked.push_back({r, i});
        }
        // Must be stable, so that groups of equal rank stay in first-seen order.
        std::stable_sort(ranked.begin(), ranked.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (size_t k = 0; k < ranked.size(); ++k)
            order[k] = ranked[k].second;
    }
    auto& transparent = s.transparent;
    transparent.clear();
    for (size_t i = 0; i < s.used; ++i) {
        if (!s.keys[i].transparent || s.lists[i].empty()) continue;
        auto& list = s.lists[i];
        // Blending needs the far instances drawn first.
        std::sort(list.begin(), list.end(),
                  [](const PlanInstance& a, const PlanInstance& b) { return a.depth > b.depth; });
        // Whole groups are ordered by average depth: one with depths 10 and 20 averages 15 and is
        // drawn before one at 12, even though its nearer instance lies in front.
        float sum = 0.f;
        for (auto& pi : list)
            sum += pi.depth;
        transparent.push_back({sum / static_cast<float>(list.size()), i});
    }
    std::stable_sort(transparent.begin(), transparent.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (auto& [depth, i] : transparent)
        order.push_back(i);

    for (size_t k = 0; k < order.size(); ++k) {
        size_t i = order[k];
        DrawGroup g;
        g.mesh = s.keys[i].mesh;
        g.material = s.materials[i];
        g.transparent = s.keys[i].transparent;
        // An opaque group reads the fade from its key, since its first material may have a fade
        // that this group's instances are too far away to need.
        g.nearFade = g.transparent ? g.material->nearFade : s.keys[i].look.nearFade;
        // Instances are appended in group order, so a group is the range starting here with
        // instanceCount entries.
        g.firstInstance = static_cast<uint32_t>(plan.instances.size());
        g.instanceCount = static_cast<uint32_t>(s.lists[i].size());
        float sum = 0.f;
        for (const PlanInstance& pi : s.lists[i]) {
            plan.instances.push_back(pi.data);
            sum += pi.depth;
        }
        g.depth = sum / static_cast<float>(g.instanceCount);
        plan.groups.push_back(g);
    }
    plan.firstTransparentGroup = opaqueCount;
    plan.shadowBatches.clear();
    // Groups were pushed one for each entry of order, so index k means the same group in both.
    for (size_t k = 0; k < opaqueCount; ++k) {
        if (!casts(order[k])) continue;
        const DrawGroup& g = plan.groups[k];
        const Mesh* m = shadowMesh(order[k]);
        ShadowBatch* last = plan.shadowBatches.empty() ? nullptr : &plan.shadowBatches.back();
        // Joins groups that share a shadow mesh and touch in the instance array: 4 instances from
        // 0 and 2 from 4 become 6 from 0.
        if (last && last->mesh == m && last->firstInstance + last->instanceCount == g.firstInstance)
            last->instanceCount += g.instanceCount;
        else
            plan.shadowBatches.push_back({m, g.firstInstance, g.instanceCount});
    }
}

}  // namespace engine
