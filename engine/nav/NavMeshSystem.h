#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/System.h"
#include "engine/math/Math.h"

namespace engine {

class NavAgent;

// Marks the geometry of its object as walkable ground for the next bake: its own mesh when
// one is set, else the MeshCollider or BoxCollider on the same object.
class NavMeshSource : public Component {
  public:
    // Local-space triangles (three indices each).
    void SetMesh(std::vector<Vector3> vertices, std::vector<uint32_t> indices);
    // World-space triangles appended to `verts` / `tris`; false when there is no geometry.
    bool CollectTriangles(std::vector<float>& verts, std::vector<int>& tris) const;

  private:
    std::vector<Vector3> vertices_;
    std::vector<uint32_t> indices_;
};

// A box carved out of the walkable area at bake time (castle bases, walls), widened by the
// agent radius. With a zero size it takes the size and centre of a BoxCollider on its object.
class NavMeshObstacle : public Component {
  public:
    Vector3 size{0.f};
    Vector3 center{0.f};
    // World corners of the footprint (4, counter-clockwise seen from above) and height range.
    bool Footprint(std::vector<float>& corners, float& minY, float& maxY) const;
};

struct NavMeshSettings {
    float agentRadius = 0.4f;
    float agentHeight = 2.f;
    float maxClimb = 0.4f;
    float maxSlope = 45.f;  // degrees
    float cellSize = 0.2f;
    float cellHeight = 0.1f;
    int maxAgents = 256;
    bool bakeOnSceneLoad = true;  // bake when a loaded scene has any NavMeshSource
};

// The walkable field of the current scene and the crowd of agents on it. Bake() builds the
// mesh from every active NavMeshSource minus every NavMeshObstacle (a scene is baked once, at
// load). A field is kept for the rest of the process under the exact bytes of its inputs, so a
// scene built again with the same geometry and settings reuses it instead of baking. The crowd
// moves at AfterUpdate with scaled time; nothing moves while time is paused.
class NavMeshSystem : public System {
  public:
    explicit NavMeshSystem(NavMeshSettings settings = {});
    ~NavMeshSystem() override;

    // Builds the field; on failure logs a warning naming the step, keeps no field and
    // returns false. Agents already enabled join the new crowd where they stand.
    bool Bake();
    void Clear();
    bool hasNavMesh() const;
    const std::string& lastError() const { return lastError_; }
    const NavMeshSettings& settings() const { return settings_; }
    void SetSettings(const NavMeshSettings& s) { settings_ = s; }
    int polygonCount() const;
    // Whether the last successful Bake() reused a field kept from an earlier bake.
    bool lastBakeFromCache() const { return lastBakeFromCache_; }
    // The field as Detour stores it (empty without one): equal bytes, equal fields.
    std::vector<unsigned char> FieldBytes() const;
    // Forgets every kept field, so the next Bake() bakes (tests, geometry edited in place).
    static void ClearFieldCache();

    struct FieldData {
        std::vector<unsigned char> bytes;  // a Detour tile
        int polys = 0;
    };

    // The nearest point of the field within `maxDistance` of `p`.
    bool SamplePosition(const Vector3& p, float maxDistance, Vector3& out) const;

    // For the debug draw. The edges of the field's polygons as pairs of world points,
    // appended to `segments`.
    void FieldEdges(std::vector<Vector3>& segments) const;
    // An agent's way ahead: where it stands, its next corners, then its destination; appended
    // to `points`. False when it has no path on the field.
    bool AgentPath(const NavAgent& agent, std::vector<Vector3>& points) const;
    const std::vector<NavAgent*>& agents() const;

    void AfterUpdate(float dt) override;
    // Seconds the last AfterUpdate spent in the crowd (steering, avoidance, moving agents).
    double lastCrowdSeconds() const { return lastCrowdSeconds_; }
    void OnSceneLoaded() override;
    void OnSceneUnloaded() override;

    // Plumbing for NavAgent.
    void Register(NavAgent* agent);
    void Unregister(NavAgent* agent);
    struct Impl;
    Impl& impl() { return *impl_; }

  private:
    bool BakeField(const std::vector<float>& verts, const std::vector<int>& tris,
                   const std::vector<float>& footprints, FieldData& out);
    bool UseField(const std::shared_ptr<const FieldData>& field);
    static std::shared_ptr<const FieldData> FindCachedField(const std::vector<unsigned char>& key);
    static void CacheField(std::vector<unsigned char> key, std::shared_ptr<const FieldData> field);

    NavMeshSettings settings_;
    bool lastBakeFromCache_ = false;
    std::unique_ptr<Impl> impl_;
    std::string lastError_;
    double lastCrowdSeconds_ = 0.0;
};

}  // namespace engine
