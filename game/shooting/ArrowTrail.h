#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {
class LineRenderer;
}

namespace game {

class Arrow;

// A short streak behind a flying arrow, so that a volley reads at phone size: the arrow's last
// few positions drawn by a line that fades to nothing. Cleared whenever the arrow is not flying.
class ArrowTrail : public engine::Component {
  public:
    Arrow* arrow = nullptr;
    engine::LineRenderer* line = nullptr;  // world-space line, on its own object
    int length = 8;                        // positions kept

    // Sizes the line's buffer for `length` positions, once `line` and `length` are set, so
    // that no flight allocates.
    void Reserve();

  protected:
    void LateUpdate() override;
    void OnDisable() override;
};

}  // namespace game
