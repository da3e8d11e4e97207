#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace game::framework {

// Sets its canvas up for the screen: a portrait one is scaled from the 720 x 1280 reference,
// following the width on screens as narrow as 9:16 or narrower and the height on wider ones
// (3:4), so the layout always fits. A landscape one is scaled by its short side, as a portrait
// phone is by its width, so a thumb's target keeps its size when the phone turns; the canvas is
// then at least 1280 x 720 units, which the landscape layouts are made for. Re-applied when the
// screen changes shape (a resized window, a turn).
class CanvasModifier : public engine::Component {
  public:
    bool setCanvas = true;

    void Apply();
    // The match value for a screen aspect (width / height): 0 follows the width.
    static float MatchFor(float aspect);
    // Whether the screens lay themselves out for landscape: wider than tall.
    static bool Landscape();
    static bool Landscape(float aspect) { return aspect > 1.f; }

  protected:
    void Awake() override;
    void LateUpdate() override;

  private:
    engine::Vector2 appliedFor_{0.f};
};

}  // namespace game::framework
