#pragma once

#include <vector>

#include "engine/core/System.h"
#include "engine/platform/Input.h"
#include "engine/render/Color.h"
#include "engine/render/PlanSource.h"

namespace engine {

// A developer's view of what the engine sees, drawn as thin lines over the scene: solid
// colliders, triggers, the baked walkable field and the way ahead of every crowd agent. Off by
// default; kToggleKey switches it in the window. It only reads the physics and navigation
// state, so turning it on changes nothing in a match.
class DebugDraw : public System, public PlanSource {
  public:
    static constexpr KeyCode kToggleKey = KeyCode::F3;
    static constexpr Color kSolidColor{0.2f, 1.f, 0.3f, 1.f};
    static constexpr Color kTriggerColor{1.f, 0.6f, 0.1f, 1.f};
    static constexpr Color kFieldColor{0.2f, 0.6f, 1.f, 1.f};
    static constexpr Color kPathColor{1.f, 0.2f, 0.9f, 1.f};

    DebugDraw() = default;
    ~DebugDraw() override;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);

    void EarlyUpdate() override;
    void AddToPlan(PlanBuilder& plan) override;

  private:
    void Segment(PlanBuilder& plan, const Vector3& a, const Vector3& b, const Color& c);
    void AddColliders(PlanBuilder& plan);
    void AddField(PlanBuilder& plan);
    void AddPaths(PlanBuilder& plan);

    bool enabled_ = false;
    std::vector<Vector3> points_;  // scratch
};

}  // namespace engine
