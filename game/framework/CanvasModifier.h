#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace game::framework {

// Sets its canvas up for phone screens: scaled from the 720 x 1280 reference, following the
// width on screens as narrow as 9:16 or narrower and the height on wider ones (3:4, desktop),
// so the layout always fits. Re-applied when the screen changes shape (a resized window).
class CanvasModifier : public engine::Component {
  public:
    bool setCanvas = true;

    void Apply();
    // The match value for a screen aspect (width / height): 0 follows the width.
    static float MatchFor(float aspect);

  protected:
    void Awake() override;
    void LateUpdate() override;

  private:
    engine::Vector2 appliedFor_{0.f};
};

}  // namespace game::framework
