#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace game {

// Moves a carried object between the ground, the hand and the back of a character by
// switching the weights of a three-source parent constraint (ground, hand, back).
class mParent : public engine::Component {
  public:
    enum class Mode : int { Idle = 0, Ground = 1, Hand = 2, Back = 3 };
    Mode m_Mode = Mode::Idle;
    engine::GameObject* mParentCon = nullptr;

    // Animation events.
    void hand();
    void back();

  protected:
    void Start() override;
    void Update() override;
};

}  // namespace game
