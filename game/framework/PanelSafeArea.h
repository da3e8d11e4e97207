#pragma once

#include "engine/core/Component.h"
#include "engine/platform/Screen.h"
#include "engine/ui/RectTransform.h"

namespace game::framework {

// Fits its panel to the screen's safe area (notches, rounded corners) at start.
class PanelSafeArea : public engine::Component {
  public:
    engine::ui::RectTransform* Panel = nullptr;
    engine::Rect LastSafeArea{0, 0, 0, 0};

    void Refresh();

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
};

}  // namespace game::framework
