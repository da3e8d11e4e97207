#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/routine/Routine.h"

namespace game {

// The level's end-of-match scene piece: a camera shown at the end and, on a win, a group of
// celebrating figures. The look (the figures' animation and the notes effect) is attached by
// the level's builder through the two hooks.
class EndMechanic : public engine::Component {
  public:
    engine::GameObject* renderCamera = nullptr;
    engine::GameObject* stickMen = nullptr;
    // The notes effect (musicalNotesPs) and the figures' animator: what plays them.
    std::function<void()> musicalNotesPs;
    std::function<void(const std::string& parameter, float value)> animator;
    float stickmenMoveSpeed = 0.f;

    void StartEndMechanic(bool isWin);
    bool celebrating() const { return celebrate_.running(); }

  private:
    engine::Routine Celebrate();
    engine::RoutineHandle celebrate_;
};

}  // namespace game
