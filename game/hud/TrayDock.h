#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine::ui {
class RectTransform;
}

namespace game {

// Docks the tray (the energy gauge and the hand of cards) along the bottom: across the whole
// width on a portrait screen, in the thumb's corner on a wide landscape one (the right, or the
// left for a left hand), so that the middle of a wide field stays clear. Follows the screen's shape
// and the setting as they change.
//
// Docked, it keeps under `under` (the top bar's piece on its side) with `gap` units between:
// where a tall inset leaves less room than `height`, the tray is drawn smaller to fit.
class TrayDock : public engine::Component {
  public:
    float width = 720.f;   // canvas units the docked tray takes across
    float height = 640.f;  // and up
    engine::Ref<engine::ui::RectTransform> under;
    float gap = 14.f;

  protected:
    void LateUpdate() override;
};

}  // namespace game
