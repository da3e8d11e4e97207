/*
 * Bakes walkable geometry into a Detour navmesh and moves agents over it with a Detour crowd. Bake
 * gathers triangles and obstacle footprints, takes finished tile bytes from a process-wide cache
 * or builds them with Recast, and UseField turns those bytes into a navmesh, a query and a crowd.
 * Agents stay registered while enabled, but hold a crowd index only while a field exists and they
 * stand on it. AfterUpdate first feeds transforms moved by other code into the crowd, then steps
 * it and writes positions back. An agent's flags outlive its crowd slot, so its path can be
 * requested again after a new bake.
 */
#include "engine/nav/NavMeshSystem.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Profiler.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Collider.h"

namespace engine {

namespace {

// The flag BakeField puts on walkable polygons and the query filter asks for; the two must match.
constexpr unsigned short kWalkFlag = 1;
constexpr float kArriveDistance = 0.05f;
// Measured against the destination last planned, not the one last asked for, so slow drift adds up
// and does trigger a new plan.
constexpr float kReplanDistance = 0.25f;
// How far from a requested point the field is searched for its nearest point.
const float kSearchHalfExtents[3] = {4.f, 8.f, 4.f};

// Appends a transformed box to the shared lists. Bits 0, 1 and 2 of a corner's number choose the
// positive side in x, y and z, so corner 5 is (+x, -y, +z); the face table relies on that
// numbering.
void BoxTriangles(const Transform& t, const Vector3& center, const Vector3& size,
                  std::vector<float>& verts, std::vector<int>& tris) {
    // Indices are offset by the vertices already present, so several sources can share one list.
    int base = static_cast<int>(verts.size() / 3);
    Vector3 h = size * 0.5f;
    for (int i = 0; i < 8; ++i) {
        Vector3 c{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
        Vector3 w = t.TransformPoint(center + c);
        verts.insert(verts.end(), {w.x, w.y, w.z});
    }
    // Faces wound counter-clockwise seen from outside, in Recast's sense (up-facing top).
    static const int kFaces[12][3] = {{2, 6, 7}, {2, 7, 3}, {0, 1, 5}, {0, 5, 4},
                                      {0, 4, 6}, {0, 6, 2}, {1, 3, 7}, {1, 7, 5},
                                      {0, 2, 3}, {0, 3, 1}, {4, 5, 7}, {4, 7, 6}};
    for (auto& f : kFaces)
        tris.insert(tris.end(), {base + f[0], base + f[1], base + f[2]});
}

// Lets unique_ptr release Recast and Detour objects through their own free functions, so each
// early return in a bake cleans up what was allocated so far.
template <class T, void (*Free)(T*)>
struct Deleter {
    void operator()(T* p) const { Free(p); }
};
using HeightfieldPtr = std::unique_ptr<rcHeightfield, Deleter<rcHeightfield, rcFreeHeightField>>;
using CompactPtr =
    std::unique_ptr<rcCompactHeightfield, Deleter<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContourPtr = std::unique_ptr<rcContourSet, Deleter<rcContourSet, rcFreeContourSet>>;
using PolyPtr = std::unique_ptr<rcPolyMesh, Deleter<rcPolyMesh, rcFreePolyMesh>>;
using DetailPtr =
    std::unique_ptr<rcPolyMeshDetail, Deleter<rcPolyMeshDetail, rcFreePolyMeshDetail>>;
using NavMeshPtr = std::unique_ptr<dtNavMesh, Deleter<dtNavMesh, dtFreeNavMesh>>;
using QueryPtr = std::unique_ptr<dtNavMeshQuery, Deleter<dtNavMeshQuery, dtFreeNavMeshQuery>>;
using CrowdPtr = std::unique_ptr<dtCrowd, Deleter<dtCrowd, dtFreeCrowd>>;

}  // namespace

// ---- sources and obstacles ----

void NavMeshSource::SetMesh(std::vector<Vector3> vertices, std::vector<uint32_t> indices) {
    // The vertices are stored first because the index checks below read vertices_.size().
    vertices_ = std::move(vertices);
    indices_.clear();
    // Triangles with an index out of range are dropped, as are one or two leftover indices: seven
    // indices give at most two triangles.
    for (size_t i = 0; i + 2 < indices.size(); i += 3)
        if (indices[i] < vertices_.size() && indices[i + 1] < vertices_.size() &&
            indices[i + 2] < vertices_.size())
            indices_.insert(indices_.end(), {indices[i], indices[i + 1], indices[i + 2]});
}

// Uses the first shape found: the source's own mesh, then a mesh collider with indices, then a box
// collider. Returns false, adding nothing, when there is none.
bool NavMeshSource::CollectTriangles(std::vector<float>& verts, std::vector<int>& tris) const {
    const Transform& t = gameObject().transform();
    auto addMesh = [&](const std::vector<Vector3>& vs, const std::vector<uint32_t>& is) {
        if (is.empty()) return false;
        int base = static_cast<int>(verts.size() / 3);
        for (const Vector3& v : vs) {
            Vector3 w = t.TransformPoint(v);
            verts.insert(verts.end(), {w.x, w.y, w.z});
        }
        // Ground is one-sided: each triangle is turned to face up, whatever its winding, so
        // that the slope test sees the surface a unit walks on.
        for (size_t i = 0; i + 2 < is.size(); i += 3) {
            int a = base + static_cast<int>(is[i]), b = base + static_cast<int>(is[i + 1]),
                c = base + static_cast<int>(is[i + 2]);
            // These pointers stay valid because verts has stopped growing by now; only tris is
            // appended to in this loop.
            const float* va = &verts[static_cast<size_t>(a) * 3];
            const float* vb = &verts[static_cast<size_t>(b) * 3];
            const float* vc = &verts[static_cast<size_t>(c) * 3];
            float e0x = vb[0] - va[0], e0z = vb[2] - va[2], e1x = vc[0] - va[0],
                  e1z = vc[2] - va[2];
            // The expression is the y part of the triangle's normal. Edges (1,0,0) and (0,0,1)
            // give -1, facing down, so two corners are swapped. A vertical triangle gives 0 and is
            // left as it is.
            if (e0z * e1x - e0x * e1z < 0.f) std::swap(b, c);
            tris.insert(tris.end(), {a, b, c});
        }
        return true;
    };
    if (!indices_.empty()) return addMesh(vertices_, indices_);
    if (auto* mc = gameObject().GetComponent<MeshCollider>())
        if (!mc->indices().empty()) return addMesh(mc->vertices(), mc->indices());
    if (auto* box = gameObject().GetComponent<BoxCollider>()) {
        BoxTriangles(t, box->center(), box->size(), verts, tris);
        return true;
    }
    return false;
}

// Produces twelve floats, four corners in world space, plus the height range of the whole box. On
// false the outputs are not touched.
bool NavMeshObstacle::Footprint(std::vector<float>& corners, float& minY, float& maxY) const {
    Vector3 sz = size, c = center;
    // Only a size of exactly zero on all three axes falls back to the collider, and then the
    // center comes from the collider too.
    if (sz == Vector3(0.f)) {
        auto* box = gameObject().GetComponent<BoxCollider>();
        if (!box) return false;
        sz = box->size();
        c = box->center();
    }
    const Transform& t = gameObject().transform();
    Vector3 h = sz * 0.5f;
    minY = 1e30f;
    maxY = -1e30f;
    // All eight corners are needed for the height range, since a tilted box has its extremes
    // anywhere.
    for (int i = 0; i < 8; ++i) {
        Vector3 w = t.TransformPoint(
            c + Vector3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z));
        minY = std::min(minY, w.y);
        maxY = std::max(maxY, w.y);
    }
    // The footprint: the bottom face's corners in order around the box.
    const Vector3 local[4] = {
        {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {-h.x, -h.y, h.z}};
    std::vector<Vector3> pts;
    for (auto& l : local)
        pts.push_back(t.TransformPoint(c + l));
    // Recast's polygon test wants a consistent winding; make it clockwise seen from above.
    float area = 0.f;
    // The shoelace sum in the xz plane gives twice the signed area: a 2 by 2 square in the order
    // above sums to +8 and is kept. A box turned upside down comes out negative and is reversed.
    for (int i = 0; i < 4; ++i) {
        const Vector3& a = pts[i];
        const Vector3& b = pts[(i + 1) % 4];
        area += a.x * b.z - b.x * a.z;
    }
    if (area < 0.f) std::reverse(pts.begin(), pts.end());
    corners.clear();
    for (auto& p : pts)
        corners.insert(corners.end(), {p.x, p.y, p.z});
    return true;
}

// ---- baked fields, kept for the process ----

// The bytes of every input of a bake: settings, triangles, obstacle footprints.
std::vector<unsigned char> FieldKey(const NavMeshSettings& st, const std::vector<float>& verts,
                                    const std::vector<int>& tris,
                                    const std::vector<float>& footprints) {
    // Whatever BakeField reads from the settings has to be in this key, or a changed setting would
    // return a stale field. The agent limit is left out because it only sizes the crowd in
    // UseField.
    std::vector<unsigned char> key;
    auto put = [&key](const void* p, size_t n) {
        // An empty vector's data() may be null, which memcpy must not be given even for zero
        // bytes.
        if (n == 0) return;
        const size_t at = key.size();
        key.resize(at + n);
        std::memcpy(key.data() + at, p, n);
    };
    const float settings[] = {st.agentRadius, st.agentHeight, st.maxClimb,
                              st.maxSlope,    st.cellSize,    st.cellHeight};
    put(settings, sizeof settings);
    for (const auto* v : {&verts, &footprints}) {
        // Each array is preceded by its length, so that values cannot shift from one array into
        // the next and still give equal bytes.
        const uint64_t n = v->size();
        put(&n, sizeof n);
        put(v->data(), v->size() * sizeof(float));
    }
    const uint64_t n = tris.size();
    put(&n, sizeof n);
    put(tris.data(), tris.size() * sizeof(int));
    return key;
}

// Holds the full key rather than a hash, so two different inputs cannot be taken for one another.
// The field is shared: dropping an entry does not disturb a system still using it.
struct CachedField {
    std::vector<unsigned char> key;
    std::shared_ptr<const NavMeshSystem::FieldData> field;
};
constexpr size_t kCachedFields = 4;  // a few scenes' worth; the oldest goes first

// One list for the whole process, shared by every NavMeshSystem, which is why it survives Clear
// and scene changes.
std::vector<CachedField>& FieldCache() {
    static std::vector<CachedField> cache;
    return cache;
}

// ---- system ----

struct NavMeshSystem::Impl {
    rcContext ctx{false};
    // Query and crowd keep plain pointers to the navmesh. Members are destroyed in reverse order,
    // so declaring it first makes it go last.
    NavMeshPtr nav;
    QueryPtr query;
    CrowdPtr crowd;
    dtQueryFilter filter;
    // Includes agents with no crowd slot, whose index is -1; AfterUpdate keeps trying to place
    // them.
    std::vector<NavAgent*> agents;  // registered (enabled), in registration order
    int polys = 0;
    std::shared_ptr<const FieldData> field;

    // Translates the agent's fields into crowd parameters. The result depends on stopped_ and
    // arrived_, so callers must set those flags before asking for it.
    dtCrowdAgentParams Params(const NavAgent& a) const {
        dtCrowdAgentParams p{};
        p.radius = a.radius();
        p.height = a.height();
        p.maxAcceleration = a.acceleration();
        p.maxSpeed = a.speed();
        // Both ranges grow with the agent: a radius of 0.4 looks 3.2 around for neighbours and 12
        // ahead for shortcuts.
        p.collisionQueryRange = a.radius() * 8.f;
        p.pathOptimizationRange = a.radius() * 30.f;
        p.separationWeight = 2.f;
        p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                        DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
        // A held agent (stopped, or arrived) plans no velocity: it only keeps its distance
        // from the others, which push it aside rather than through it. Velocity sampling is
        // the dearest part of a dense fight, where most agents stand.
        if (a.stopped_ || a.arrived_) p.updateFlags = DT_CROWD_SEPARATION;
        // Selects the third of the avoidance levels that UseField sets up.
        p.obstacleAvoidanceType = 2;
        // The crowd plans with its own filter number 0; the filter member above serves only
        // Nearest.
        p.queryFilterType = 0;
        return p;
    }

    // Finds the closest point of the field within the search box around p. Returns false without a
    // field, and leaves out alone on failure.
    bool Nearest(const Vector3& p, dtPolyRef& ref, Vector3& out) const {
        if (!query) return false;
        float pos[3] = {p.x, p.y, p.z}, nearest[3];
        ref = 0;
        // The search can succeed and still find nothing, in which case ref stays 0; both have to
        // be checked.
        if (dtStatusFailed(
                query->findNearestPoly(pos, kSearchHalfExtents, &filter, &ref, nearest)) ||
            !ref)
            return false;
        out = {nearest[0], nearest[1], nearest[2]};
        return true;
    }

    // Gives the agent a crowd slot at the nearest field point and snaps its transform there. Does
    // nothing if it already has one. An agent off the field, or one refused by a full crowd, keeps
    // index -1 and its transform unchanged.
    void AddToCrowd(NavAgent& a) {
        if (!crowd || a.crowdIndex_ >= 0) return;
        dtPolyRef ref;
        Vector3 at;
        if (!Nearest(a.transform().position(), ref, at)) return;  // off the field
        dtCrowdAgentParams p = Params(a);
        float pos[3] = {at.x, at.y, at.z};
        a.crowdIndex_ = crowd->addAgent(pos, &p);
        if (a.crowdIndex_ < 0) {
            Log::Warning("NavAgent \"" + a.name() + "\": crowd is full");
            return;
        }
        a.transform().SetPosition(at);
        // Read back rather than copied from at, so that any rounding in the transform does not
        // look like an outside move in AfterUpdate.
        a.lastWritten_ = a.transform().position();
        // The order matters for a stopped agent with a path: Hold comes second and replaces the
        // target, so the agent stays put.
        if (a.hasPath_ && !a.arrived_) RequestTarget(a);
        if (a.stopped_) Hold(a);
    }

    // The index is cleared even without a crowd, so the agent can always be added again
    // afterwards.
    void RemoveFromCrowd(NavAgent& a) {
        if (crowd && a.crowdIndex_ >= 0) crowd->removeAgent(a.crowdIndex_);
        a.crowdIndex_ = -1;
    }

    // Sends the agent toward destination_. Only the position is stored, so the polygon is looked
    // up each time; that lets a path survive a new bake, whose polygons differ.
    bool RequestTarget(NavAgent& a) {
        if (!crowd || a.crowdIndex_ < 0) return false;
        UpdateParams(a);  // walking again: full steering
        dtPolyRef ref;
        Vector3 at;
        if (!Nearest(a.destination_, ref, at)) return false;
        float pos[3] = {at.x, at.y, at.z};
        return crowd->requestMoveTarget(a.crowdIndex_, ref, pos);
    }

    // Replaces the move target with a zero velocity. The crowd forgets the path, so resuming takes
    // a new RequestTarget. The caller sets stopped_ or arrived_ first, since UpdateParams reads
    // them.
    void Hold(NavAgent& a) {
        if (!crowd || a.crowdIndex_ < 0) return;
        float zero[3] = {0, 0, 0};
        crowd->requestMoveVelocity(a.crowdIndex_, zero);
        UpdateParams(a);
    }

    void UpdateParams(const NavAgent& a) {
        if (!crowd || a.crowdIndex_ < 0) return;
        dtCrowdAgentParams p = Params(a);
        crowd->updateAgentParameters(a.crowdIndex_, &p);
    }

    // Returns the crowd's record for this agent, or null when it has no active slot. The other
    // methods use it as their test for being on the field.
    const dtCrowdAgent* Agent(const NavAgent& a) const {
        if (!crowd || a.crowdIndex_ < 0) return nullptr;
        const dtCrowdAgent* ag = crowd->getAgent(a.crowdIndex_);
        return ag && ag->active ? ag : nullptr;
    }

    // Sums the distance through the upcoming corners. The crowd knows only the next few, so the
    // rest is estimated as a straight line: corners at 3 and 7 units with the destination at 12
    // give 3 + 4 + 5.
    float Remaining(const NavAgent& a) const {
        if (!a.hasPath_) return 0.f;
        const dtCrowdAgent* ag = Agent(a);
        if (!ag) return 0.f;
        Vector3 pos{ag->npos[0], ag->npos[1], ag->npos[2]};
        // With no usable path yet, the straight line to the destination stands in.
        if (ag->ncorners == 0 || ag->targetState != DT_CROWDAGENT_TARGET_VALID)
            return glm::length(a.destination_ - pos);
        float d = 0.f;
        Vector3 prev = pos;
        for (int i = 0; i < ag->ncorners; ++i) {
            Vector3 c{ag->cornerVerts[i * 3], ag->cornerVerts[i * 3 + 1],
                      ag->cornerVerts[i * 3 + 2]};
            d += glm::length(c - prev);
            prev = c;
        }
        if (!(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END))
            d += glm::length(a.destination_ - prev);
        return d;
    }
};

NavMeshSystem::NavMeshSystem(NavMeshSettings settings)
    : settings_(settings), impl_(std::make_unique<Impl>()) {
    impl_->agents.reserve(256);  // units join all through a match
}

// Agents can outlive the system, and their OnDisable and OnDestroy call through system_, so the
// link is cut here.
NavMeshSystem::~NavMeshSystem() {
    for (NavAgent* a : impl_->agents) {
        a->system_ = nullptr;
        a->crowdIndex_ = -1;
    }
}

bool NavMeshSystem::hasNavMesh() const {
    return impl_->nav != nullptr;
}

int NavMeshSystem::polygonCount() const {
    return impl_->polys;
}

// Drops the field but keeps the agents registered, along with their paths and destinations, so
// that UseField can put them back. The crowd and query go before the navmesh they point into.
// Cached fields are not affected.
void NavMeshSystem::Clear() {
    for (NavAgent* a : impl_->agents)
        a->crowdIndex_ = -1;
    impl_->crowd.reset();
    impl_->query.reset();
    impl_->nav.reset();
    impl_->polys = 0;
    impl_->field.reset();
}

// Compares whole keys, byte by byte; null means the field has to be baked.
std::shared_ptr<const NavMeshSystem::FieldData> NavMeshSystem::FindCachedField(
    const std::vector<unsigned char>& key) {
    for (const CachedField& c : FieldCache())
        if (c.key == key) return c.field;
    return nullptr;
}

// Removes the entry added longest ago once the list is full; a hit does not renew an entry's
// place. Bake calls this only after a miss, so keys do not repeat.
void NavMeshSystem::CacheField(std::vector<unsigned char> key,
                               std::shared_ptr<const FieldData> field) {
    auto& cache = FieldCache();
    if (cache.size() >= kCachedFields) cache.erase(cache.begin());
    cache.push_back({std::move(key), std::move(field)});
}

void NavMeshSystem::ClearFieldCache() {
    FieldCache().clear();
}

std::vector<unsigned char> NavMeshSystem::FieldBytes() const {
    return impl_->field ? impl_->field->bytes : std::vector<unsigned char>{};
}

// Collects the inputs, finds or builds the field, and installs it. The old field is cleared first,
// so after a failure there is none, the agents have no crowd slots, and lastError_ says why.
bool NavMeshSystem::Bake() {
    Clear();
    lastError_.clear();
    auto fail = [this](const std::string& what) {
        lastError_ = "navmesh bake failed: " + what;
        Log::Warning(lastError_);
        return false;
    };
    World* w = World::current();
    if (!w) return fail("no world");

    std::vector<float> verts;
    std::vector<int> tris;
    for (NavMeshSource* s : FindObjectsOfType<NavMeshSource>())
        if (s->isActiveAndEnabled()) s->CollectTriangles(verts, tris);
    if (tris.empty()) return fail("no walkable geometry (no active NavMeshSource)");
    // Each footprint: four corners (x, y, z), then its lowest and highest y.
    std::vector<float> footprints;
    for (NavMeshObstacle* o : FindObjectsOfType<NavMeshObstacle>()) {
        if (!o->isActiveAndEnabled()) continue;
        std::vector<float> corners;
        float minY, maxY;
        if (!o->Footprint(corners, minY, maxY)) continue;
        footprints.insert(footprints.end(), corners.begin(), corners.end());
        // With the twelve corner values this makes 14 floats per obstacle, the stride BakeField
        // uses, with the lowest y at offset 12 and the highest at 13.
        footprints.insert(footprints.end(), {minY, maxY});
    }

    // The same inputs give the same field: a scene built again (every match) reuses it.
    std::vector<unsigned char> key = FieldKey(settings_, verts, tris, footprints);
    std::shared_ptr<const FieldData> field = FindCachedField(key);
    lastBakeFromCache_ = field != nullptr;
    if (!field) {
        auto baked = std::make_shared<FieldData>();
        // A failed bake returns before CacheField, so only complete fields are kept.
        if (!BakeField(verts, tris, footprints, *baked)) return false;
        field = baked;
        CacheField(std::move(key), field);
    }
    return UseField(field);
}

// Runs the Recast steps in their required order, from triangles to voxels, regions, contours,
// polygons and finally tile bytes in out. It touches no live navmesh, only the settings, the log
// context and lastError_. Each step reads the previous one's result.
bool NavMeshSystem::BakeField(const std::vector<float>& verts, const std::vector<int>& tris,
                              const std::vector<float>& footprints, FieldData& out) {
    auto fail = [this](const std::string& what) {
        lastError_ = "navmesh bake failed: " + what;
        Log::Warning(lastError_);
        return false;
    };
    const NavMeshSettings& st = settings_;
    rcConfig cfg{};
    cfg.cs = st.cellSize;
    cfg.ch = st.cellHeight;
    cfg.walkableSlopeAngle = st.maxSlope;
    // World sizes become whole cells, rounded against the agent. With 0.25 cells, a height of 1.9
    // is 7.6 and becomes 8, a climb of 0.4 is 1.6 and becomes 1, and a radius of 0.4 becomes 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(st.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(st.maxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(st.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Areas are counted in cells: isolated regions under 64 cells are dropped, and regions under
    // 400 are merged into neighbours where possible.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = 6.f * cfg.cs;
    cfg.detailSampleMaxError = 1.f * cfg.ch;
    int nv = static_cast<int>(verts.size() / 3), nt = static_cast<int>(tris.size() / 3);
    rcCalcBounds(verts.data(), nv, cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // Checked before the grid is allocated, so a tiny cell size on a large map fails with a
    // message. A grid of 4000 by 4000 still passes.
    if (static_cast<long>(cfg.width) * cfg.height > 16'000'000L)
        return fail("field too large for the cell size");

    rcContext& ctx = impl_->ctx;
    HeightfieldPtr hf(rcAllocHeightfield());
    if (!hf ||
        !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return fail("heightfield");
    // Triangles start as unwalkable, and only those within the slope limit are marked. Steep ones
    // are still rasterized, since they block the space they fill.
    std::vector<unsigned char> areas(static_cast<size_t>(nt), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nv, tris.data(), nt,
                            areas.data());
    if (!rcRasterizeTriangles(&ctx, verts.data(), nv, tris.data(), areas.data(), nt, *hf,
                              cfg.walkableClimb))
        return fail("rasterize");
    // Must run first of the three: it can make low spans walkable again, and the ledge and
    // headroom filters then have the last word.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);
    CompactPtr chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf))
        return fail("compact heightfield");
    // Later steps read only the compact form, so the larger voxel grid is released early.
    hf.reset();
    // Obstacles are cut out before erosion, so the agent radius is kept clear around them too.
    for (size_t i = 0; i + 14 <= footprints.size(); i += 14)
        rcMarkConvexPolyArea(&ctx, &footprints[i], 4, footprints[i + 12] - st.maxClimb,
                             footprints[i + 13], RC_NULL_AREA, *chf);
    // Shrinks the walkable area by the agent's radius, which lets paths treat the agent as a
    // point.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return fail("erode");
    // The region step grows its regions from this distance field, so it has to be built first.
    if (!rcBuildDistanceField(&ctx, *chf)) return fail("distance field");
    if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
        return fail("regions");
    ContourPtr cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
        return fail("contours");
    PolyPtr pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh))
        return fail("polygons");
    DetailPtr dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist,
                                         cfg.detailSampleMaxError, *dmesh))
        return fail("detail mesh");
    if (pmesh->npolys == 0) return fail("no walkable area left (everything carved or too steep)");
    // Polygons of any other area get no flags, and the filter never matches them.
    for (int i = 0; i < pmesh->npolys; ++i)
        pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // These three are in world units, unlike the cell counts in cfg.
    params.walkableHeight = st.agentHeight;
    params.walkableRadius = st.agentRadius;
    params.walkableClimb = st.maxClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) return fail("navmesh data");
    // Detour allocated this buffer, so it is copied into the vector and then released with dtFree.
    out.bytes.assign(data, data + dataSize);
    dtFree(data);
    out.polys = pmesh->npolys;
    return true;
}

// Builds navmesh, query and crowd from the tile bytes. They stay in locals until all three have
// succeeded, so a failure leaves the system empty rather than half set up. The shared field itself
// is never modified.
bool NavMeshSystem::UseField(const std::shared_ptr<const FieldData>& field) {
    auto fail = [this](const std::string& what) {
        lastError_ = "navmesh bake failed: " + what;
        Log::Warning(lastError_);
        return false;
    };
    const NavMeshSettings& st = settings_;
    // The navmesh owns and frees its copy of the tile.
    const int dataSize = static_cast<int>(field->bytes.size());
    auto* data = static_cast<unsigned char*>(dtAlloc(field->bytes.size(), DT_ALLOC_PERM));
    if (!data) return fail("navmesh data");
    std::memcpy(data, field->bytes.data(), field->bytes.size());
    NavMeshPtr nav(dtAllocNavMesh());
    if (!nav || dtStatusFailed(nav->init(data, dataSize, DT_TILE_FREE_DATA))) {
        // A failed init has not taken ownership of the buffer, so it is freed here.
        dtFree(data);
        return fail("navmesh init");
    }
    QueryPtr query(dtAllocNavMeshQuery());
    // The second argument limits the nodes one path search may visit.
    if (!query || dtStatusFailed(query->init(nav.get(), 4096))) return fail("query init");
    CrowdPtr crowd(dtAllocCrowd());
    // The largest agent radius the crowd is sized for: four times the baked radius but at least 2,
    // so 0.4 gives 2 and 0.6 gives 2.4.
    if (!crowd || !crowd->init(st.maxAgents, std::max(2.f, st.agentRadius * 4.f), nav.get()))
        return fail("crowd init");
    // Avoidance quality levels 0..3 (low to high), as the crowd samples velocities.
    dtObstacleAvoidanceParams ap;
    // Starting from the crowd's first set keeps its defaults for the fields not changed below.
    std::memcpy(&ap, crowd->getObstacleAvoidanceParams(0), sizeof(ap));
    const unsigned char divs[4] = {5, 5, 7, 7}, rings[4] = {2, 2, 2, 3}, depth[4] = {1, 2, 2, 3};
    for (int i = 0; i < 4; ++i) {
        ap.velBias = 0.5f;
        ap.adaptiveDivs = divs[i];
        ap.adaptiveRings = rings[i];
        ap.adaptiveDepth = depth[i];
        crowd->setObstacleAvoidanceParams(i, &ap);
    }
    impl_->filter.setIncludeFlags(kWalkFlag);
    impl_->filter.setExcludeFlags(0);
    impl_->polys = field->polys;
    impl_->field = field;
    impl_->nav = std::move(nav);
    impl_->query = std::move(query);
    impl_->crowd = std::move(crowd);
    // Comes last because AddToCrowd needs the query, filter and crowd in place. Agents that still
    // have a path request it again here.
    for (NavAgent* a : impl_->agents)
        impl_->AddToCrowd(*a);
    return true;
}

// Besides maxDistance, the fixed search box applies: a field point 10 units away horizontally is
// not found even with a maxDistance of 20. out is written only on success.
bool NavMeshSystem::SamplePosition(const Vector3& p, float maxDistance, Vector3& out) const {
    dtPolyRef ref;
    Vector3 at;
    if (!impl_->Nearest(p, ref, at)) return false;
    if (glm::length(at - p) > maxDistance) return false;
    out = at;
    return true;
}

void NavMeshSystem::OnSceneLoaded() {
    if (settings_.bakeOnSceneLoad && !FindObjectsOfType<NavMeshSource>().empty()) Bake();
}

void NavMeshSystem::OnSceneUnloaded() {
    Clear();
}

// Ignores an agent that already belongs to a system. It joins the crowd at once if there is a
// field, otherwise when one is baked.
void NavMeshSystem::Register(NavAgent* a) {
    if (a->system_) return;
    a->system_ = this;
    a->crowdIndex_ = -1;
    impl_->agents.push_back(a);
    impl_->AddToCrowd(*a);
}

// The agent keeps its path flags and destination, so enabling it again resumes the walk. A second
// call, as when a disabled agent is destroyed, has no effect.
void NavMeshSystem::Unregister(NavAgent* a) {
    if (a->system_ != this) return;
    impl_->RemoveFromCrowd(*a);
    std::erase(impl_->agents, a);
    a->system_ = nullptr;
}

// Appends two points per polygon edge, without clearing the list. An edge shared by two polygons
// appears twice.
void NavMeshSystem::FieldEdges(std::vector<Vector3>& segments) const {
    const dtNavMesh* nav = impl_->nav.get();
    if (!nav) return;
    for (int t = 0; t < nav->getMaxTiles(); ++t) {
        const dtMeshTile* tile = nav->getTile(t);
        if (!tile || !tile->header) continue;
        for (int i = 0; i < tile->header->polyCount; ++i) {
            const dtPoly& poly = tile->polys[i];
            if (poly.getType() != DT_POLYTYPE_GROUND) continue;
            for (int j = 0; j < poly.vertCount; ++j) {
                const float* a = &tile->verts[poly.verts[j] * 3];
                // The modulo closes the outline: a triangle gives 0-1, 1-2 and 2-0.
                const float* b = &tile->verts[poly.verts[(j + 1) % poly.vertCount] * 3];
                segments.push_back({a[0], a[1], a[2]});
                segments.push_back({b[0], b[1], b[2]});
            }
        }
    }
}

// Appends the agent's position, its known corners and, if these stop short of the path's end, the
// destination. Returns false and adds nothing when the agent is not walking a path.
bool NavMeshSystem::AgentPath(const NavAgent& agent, std::vector<Vector3>& points) const {
    const dtCrowdAgent* ag = impl_->Agent(agent);
    if (!ag || !agent.hasPath_ || agent.arrived_) return false;
    points.push_back({ag->npos[0], ag->npos[1], ag->npos[2]});
    for (int i = 0; i < ag->ncorners; ++i)
        points.push_back(
            {ag->cornerVerts[i * 3], ag->cornerVerts[i * 3 + 1], ag->cornerVerts[i * 3 + 2]});
    if (ag->ncorners == 0 || !(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END))
        points.push_back(agent.destination_);
    return true;
}

const std::vector<NavAgent*>& NavMeshSystem::agents() const {
    return impl_->agents;
}

// Runs one crowd step in three phases: take in transforms moved from outside, advance the crowd,
// then write positions and facing back and detect arrivals.
void NavMeshSystem::AfterUpdate(float dt) {
    Impl& im = *impl_;
    // Reset before the early return, so a skipped step reports zero instead of the last
    // measurement.
    lastCrowdSeconds_ = 0.0;
    if (!im.crowd || dt <= 0.f) return;
    ProfileScope scope(ProfileSection::Navigation);
    const auto started = std::chrono::steady_clock::now();
    // Agents whose transform was moved by code since the last update start from there.
    for (NavAgent* a : im.agents) {
        if (a->crowdIndex_ < 0) {
            im.AddToCrowd(*a);
            continue;
        }
        if (a->transform().position() != a->lastWritten_) {
            // Removing and adding again restarts the agent from its new place, snapped to the
            // field, and requests its path anew. If the new place is off the field it stays out,
            // and later updates retry.
            im.RemoveFromCrowd(*a);
            im.AddToCrowd(*a);
        }
    }
    im.crowd->update(dt, nullptr);
    for (NavAgent* a : im.agents) {
        const dtCrowdAgent* ag = im.Agent(*a);
        if (!ag) continue;
        Transform& t = a->transform();
        Vector3 pos{ag->npos[0], ag->npos[1], ag->npos[2]};
        t.SetPosition(pos);
        // Remembers what the transform reports, so that next time only a move made elsewhere
        // counts as a difference.
        a->lastWritten_ = t.position();
        // Height is dropped so the agent stays upright on slopes. Below 0.05 the direction is
        // unreliable and the facing is kept.
        Vector3 v{ag->vel[0], 0.f, ag->vel[2]};
        if (glm::length(v) > 0.05f) {
            Quaternion want = math::LookRotation(v);
            t.SetRotation(math::RotateTowards(t.rotation(), want, a->angularSpeed() * dt));
        }
        // Brake in time to come to rest at the stopping distance (the crowd slows at the
        // acceleration limit); with none, the crowd's own arrival brings it onto the point.
        float speed = glm::length(Vector3(ag->vel[0], ag->vel[1], ag->vel[2]));
        // The braking distance is v squared over 2a: speed 4 with acceleration 8 needs 1 unit, so
        // a stopping distance of 2 ends the walk with 3 left.
        float brake = a->stoppingDistance > 0.f && a->acceleration() > 0.f
                          ? speed * speed / (2.f * a->acceleration())
                          : 0.f;
        // The path must be valid first; while it is being planned, Remaining is only a straight
        // line and could end the walk too early.
        if (a->hasPath_ && !a->arrived_ && !a->stopped_ &&
            ag->targetState == DT_CROWDAGENT_TARGET_VALID &&
            im.Remaining(*a) <= std::max(a->stoppingDistance + brake, kArriveDistance)) {
            // Set before Hold, whose parameters depend on it. hasPath_ stays true after arrival.
            a->arrived_ = true;
            im.Hold(*a);
        }
    }
    lastCrowdSeconds_ =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

// ---- NavAgent ----

void NavAgent::OnEnable() {
    if (auto* s = gameObject().world().GetSystem<NavMeshSystem>()) s->Register(this);
}

void NavAgent::OnDisable() {
    if (system_) system_->Unregister(this);
}

void NavAgent::OnDestroy() {
    if (system_) system_->Unregister(this);
}

// The index test is enough to know that the crowd exists. An agent without a slot gets its current
// values when it is added.
void NavAgent::ParamsChanged() {
    if (!system_ || crowdIndex_ < 0) return;
    auto& im = system_->impl();
    dtCrowdAgentParams p = im.Params(*this);
    im.crowd->updateAgentParameters(crowdIndex_, &p);
}

void NavAgent::SetSpeed(float s) {
    speed_ = std::max(s, 0.f);
    ParamsChanged();
}
// Needs no crowd update, because turning is done by AfterUpdate and not by the crowd.
void NavAgent::SetAngularSpeed(float d) {
    angularSpeed_ = std::max(d, 0.f);
}
void NavAgent::SetAcceleration(float a) {
    acceleration_ = std::max(a, 0.f);
    ParamsChanged();
}
// The lower bound keeps the ranges derived from the radius above zero. The baked field keeps
// clearance for the radius in the settings, not for this one.
void NavAgent::SetRadius(float r) {
    radius_ = std::max(r, 0.01f);
    ParamsChanged();
}
void NavAgent::SetHeight(float h) {
    height_ = std::max(h, 0.01f);
    ParamsChanged();
}

// The flag is stored even without a crowd slot, and AddToCrowd applies it later. It must change
// before Hold or RequestTarget, which derive the steering from it.
void NavAgent::SetStopped(bool stopped) {
    if (stopped_ == stopped) return;
    stopped_ = stopped;
    if (!system_ || crowdIndex_ < 0) return;
    auto& im = system_->impl();
    if (stopped)
        im.Hold(*this);
    else if (hasPath_ && !arrived_)
        im.RequestTarget(*this);
}

// Needs a crowd slot. For a target drifting 0.1 per call, offsets of 0.1 and 0.2 keep the current
// path and 0.3 plans a new one. After arrival any request is planned, however close.
bool NavAgent::SetDestination(const Vector3& p) {
    if (!system_ || crowdIndex_ < 0) return false;
    auto& im = system_->impl();
    dtPolyRef ref;
    Vector3 at;
    if (!im.Nearest(p, ref, at)) return false;
    // A destination asked again every frame (a walker following its target) is planned
    // anew only once it has moved on: replanning each frame would keep the path pending.
    if (hasPath_ && !arrived_ && glm::length(at - destination_) < kReplanDistance) return true;
    destination_ = at;
    hasPath_ = true;
    arrived_ = false;
    if (stopped_) return true;  // kept for when the agent resumes
    return im.RequestTarget(*this);
}

// Drops the target but not the stopped state. destination() keeps its last value.
void NavAgent::ResetPath() {
    hasPath_ = false;
    arrived_ = false;
    if (system_ && crowdIndex_ >= 0) system_->impl().crowd->resetMoveTarget(crowdIndex_);
}

// The target point is looked up before anything changes, so a failed search leaves the agent
// walking as before. It also works for a registered agent that is off the field, and a stopped
// agent stays stopped.
bool NavAgent::Warp(const Vector3& p) {
    if (!system_ || !system_->hasNavMesh()) return false;
    auto& im = system_->impl();
    dtPolyRef ref;
    Vector3 at;
    if (!im.Nearest(p, ref, at)) return false;
    // Cleared before AddToCrowd, which would otherwise request the old destination again.
    hasPath_ = false;
    arrived_ = false;
    im.RemoveFromCrowd(*this);
    transform().SetPosition(at);
    im.AddToCrowd(*this);
    // Can still be false if the crowd had no slot to give.
    return crowdIndex_ >= 0;
}

Vector3 NavAgent::velocity() const {
    if (!system_) return Vector3(0.f);
    const dtCrowdAgent* ag = system_->impl().Agent(*this);
    return ag ? Vector3(ag->vel[0], ag->vel[1], ag->vel[2]) : Vector3(0.f);
}

// After arrival this is the straight distance to the destination, because Hold has replaced the
// path.
float NavAgent::remainingDistance() const {
    return system_ ? system_->impl().Remaining(*this) : 0.f;
}

// True from the request until the crowd has a path or has given up.
bool NavAgent::pathPending() const {
    if (!system_) return false;
    const dtCrowdAgent* ag = system_->impl().Agent(*this);
    return ag && (ag->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
                  ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
                  ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH);
}

// Meaningful only while walking: it is false before a path is set, after arrival and while
// planning is still under way.
bool NavAgent::isPathPartial() const {
    if (!system_ || !hasPath_ || arrived_) return false;
    const dtCrowdAgent* ag = system_->impl().Agent(*this);
    if (!ag) return false;
    if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED) return true;
    // A complete path ends on the destination's polygon; a partial one short of it.
    return ag->targetState == DT_CROWDAGENT_TARGET_VALID && ag->partial;
}

// Means having a crowd slot, so an agent refused by a full crowd counts as off the field wherever
// it stands.
bool NavAgent::isOnNavMesh() const {
    return system_ && system_->impl().Agent(*this) != nullptr;
}

}  // namespace engine
