#pragma once

#include "engine/core/Component.h"
#include "game/framework/PanelType.h"

namespace game::framework {

// Marks the root object of a panel with the panel's type.
class PanelTypeHolder : public engine::Component {
  public:
    explicit PanelTypeHolder(PanelType type = PanelType::menu) : panelType(type) {}
    PanelType panelType;
};

}  // namespace game::framework
