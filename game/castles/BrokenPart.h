#pragma once

#include "engine/core/Component.h"

namespace game {

// A loose piece of debris: hurts a character it touches (1 damage, through shields).
class BrokenPart : public engine::Component {
  protected:
    void OnCollisionEnter(const engine::Collision& collision) override;
};

}  // namespace game
