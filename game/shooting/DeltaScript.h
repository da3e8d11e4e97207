#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

// The finger's movement per frame in aim units, by the drag scale of Settings (one scale for
// both axes). A drag to the right gives a positive deltaX, a drag up the screen a positive
// deltaY; both are 0 on the frame of the press and after the lift.
class DeltaScript : public engine::Component {
  public:
    static inline engine::Ref<DeltaScript> scr;  // the one active instance

    float lastPositionX = 0.f;
    float deltaX = 0.f;
    float lastPositionY = 0.f;
    float deltaY = 0.f;

  protected:
    void Awake() override;
    void Update() override;
};

}  // namespace game
