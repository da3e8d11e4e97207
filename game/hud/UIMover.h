#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/ui/RectTransform.h"
#include "game/framework/Curve.h"

namespace game {

// One flying icon of the coin flights: from `start` to `end` (screen pixels) along a quadratic
// curve bent through `mid`, eased by `speedCurve`, in real time; hides and calls `onReached`
// on arrival.
class UIMover : public engine::Component {
  public:
    Curve speedCurve{{{0.f, 0.f}, {0.5f, 0.35f}, {1.f, 1.f}}};  // eases in, lands fast
    engine::ui::RectTransform* tr = nullptr;
    bool active = false;
    engine::Vector3 start{0.f}, end{0.f}, mid{0.f};
    float duration = 0.5f;
    float t = 0.f;
    std::function<void()> onReached;
    float r = 400.f;  // bend amplitude, in the units of the positions passed

    void Prepare();
    // Places the icon at `start`, shows it and starts it; an icon in flight is restarted.
    void StartMove(engine::Vector3 from, engine::Vector3 to, float seconds,
                   std::function<void()> reached);
    // Advances the flight by `dt` real seconds.
    void Step(float dt);

  private:
    void Place(engine::Vector3 p);
};

}  // namespace game
