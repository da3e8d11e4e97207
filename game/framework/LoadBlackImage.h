#pragma once

#include "engine/core/Component.h"

namespace game::framework {

// The black cover over the loading screen: its image shows only with the black loading style.
class LoadBlackImage : public engine::Component {
  protected:
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

  private:
    void Apply();
    bool stepped_ = false;
};

}  // namespace game::framework
