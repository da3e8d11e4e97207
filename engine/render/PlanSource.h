#pragma once

#include <cstddef>
#include <vector>

#include "engine/render/FramePlan.h"
#include "engine/render/Registry.h"

namespace engine {

// Something besides mesh renderers that draws into the 3D frame: particles, line ribbons, the
// debug draw. The frame plan calls every joined source in the order they joined (a source that
// leaves swaps with the last). Join while live and leave before being destroyed; a source
// adds to the plan only through the builder it is handed, and must not keep it.
class PlanSource {
  public:
    virtual ~PlanSource() = default;
    virtual void AddToPlan(PlanBuilder& plan) = 0;

    void JoinPlan() {
        if (registrySlot_ == kNoSlot) sources().Add(this, registrySlot_);
    }
    void LeavePlan() { sources().Remove(registrySlot_); }
    bool inPlan() const { return registrySlot_ != kNoSlot; }

    static const std::vector<PlanSource*>& all() { return sources().items(); }

  private:
    friend class Registry<PlanSource>;
    static constexpr size_t kNoSlot = static_cast<size_t>(-1);
    static Registry<PlanSource>& sources();
    size_t registrySlot_ = kNoSlot;
};

}  // namespace engine
