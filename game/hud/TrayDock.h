#pragma once

#include "engine/core/Component.h"

namespace game {

// Docks the tray (the energy gauge and the hand of cards) along the bottom: across the whole
// width on a portrait screen, in the thumb's corner on a wide landscape one (the right, or the
// left for a left hand), so that the middle of a wide field stays clear. Follows the screen's shape
// and the setting as they change.
class TrayDock : public engine::Component {
  public:
    float width = 720.f;   // canvas units the docked tray takes across
    float height = 640.f;  // and up

  protected:
    void LateUpdate() override;
};

}  // namespace game
