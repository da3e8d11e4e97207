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
// load). The crowd moves at AfterUpdate with scaled time; nothing moves while time is paused.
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

    // The nearest point of the field within `maxDistance` of `p`.
    bool SamplePosition(const Vector3& p, float maxDistance, Vector3& out) const;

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
    NavMeshSettings settings_;
    std::unique_ptr<Impl> impl_;
    std::string lastError_;
    double lastCrowdSeconds_ = 0.0;
};

}  // namespace engine
