#pragma once

#include "engine/core/Component.h"

namespace game::framework {

// The loader scene's start-up, once per app start: loads the settings and the app save record,
// adds the loader components to its object (which survives scene loads), fixes the frame rate
// and opens the load count. Placed in every scene: a start outside the loader scene jumps to
// the loader first, and a second copy removes itself.
class Initialize : public engine::Component {
  protected:
    void Awake() override;
};

}  // namespace game::framework
