#pragma once

#include <functional>

#include "engine/core/Component.h"

namespace engine::ui {
class Text;
}

namespace game {

// A small HUD figure with the seconds a shield has left ("SHIELD 5"), shown only while one is
// up. It counts down from the last Reset, or follows `source` when that is set (a castle
// dome knows its own time).
class ShieldTimer : public engine::Component {
  public:
    engine::ui::Text* text = nullptr;
    const char* label = "SHIELD";
    std::function<float()> source;

    // Shows `seconds` and counts them down.
    void Reset(float seconds);
    float left() const { return left_; }

  protected:
    void Update() override;

  private:
    void Show(float seconds);
    float left_ = 0.f;
};

}  // namespace game
