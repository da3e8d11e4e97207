#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Color.h"
#include "engine/render/FramePlan.h"
#include "engine/render/PlanSource.h"

namespace engine {

// A polyline drawn as a flat ribbon that turns to face the camera (aim arcs, trails). Width
// and colour go from the first point to the last. Points are in world space, or in the
// object's local space when useWorldSpace is false. Unlit; alpha blends.
class LineRenderer : public Component, public PlanSource {
  public:
    std::vector<Vector3> positions;
    bool useWorldSpace = true;
    bool loop = false;  // joins the last point back to the first
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor{1.f};
    Color endColor{1.f};

    int positionCount() const { return static_cast<int>(positions.size()); }
    void SetPositionCount(int n) {
        positions.resize(n > 0 ? static_cast<size_t>(n) : 0, Vector3(0.f));
    }
    void SetPosition(int i, const Vector3& p) {
        if (i >= 0 && i < positionCount()) positions[static_cast<size_t>(i)] = p;
    }
    Vector3 GetPosition(int i) const {
        return i >= 0 && i < positionCount() ? positions[static_cast<size_t>(i)] : Vector3(0.f);
    }
    void SetPositions(const std::vector<Vector3>& points) { positions = points; }

    // Appends this line's ribbon, facing `cameraPosition`, as world-space triangles.
    void BuildRibbon(const Vector3& cameraPosition, std::vector<ColorVertex>& vertices,
                     std::vector<uint32_t>& indices) const;

    void AddToPlan(PlanBuilder& plan) override {
        BuildRibbon(plan.cameraPosition(), plan.lineVertices(), plan.lineIndices());
    }

  protected:
    void OnEnable() override { JoinPlan(); }
    void OnDisable() override { LeavePlan(); }

  private:
    mutable std::vector<Vector3> points_;  // scratch of BuildRibbon
};

}  // namespace engine
