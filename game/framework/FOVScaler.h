#pragma once

#include "engine/core/Component.h"

namespace game::framework {

// Keeps its camera's horizontal view the same on every screen shape by setting the vertical
// field of view from `fixedHorizontalFOV`.
class FOVScaler : public engine::Component {
  public:
    float fixedHorizontalFOV = 35.98339f;  // degrees

    void Apply();
    // Vertical field of view (degrees) that shows `horizontal` degrees across at `aspect`.
    static float VerticalFor(float horizontal, float aspect);

  protected:
    void Awake() override;
    void OnEnable() override;
};

}  // namespace game::framework
