#pragma once

#include "engine/core/Component.h"

namespace game::framework {

// Loads the game scene at once when loading ends, behind a fade to black. Progress is full
// from the start.
class DirectlyLoad : public engine::Component {
  public:
    // Fades to black, then loads the game scene (run by the loader when loading ends).
    static void Load();

  protected:
    void Awake() override;
    void Start() override;
};

}  // namespace game::framework
