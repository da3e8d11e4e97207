#pragma once

#include "engine/core/Component.h"

namespace game::framework {

// Tags a text with a shared style of TextStyleData (`index`) when `useGlobal`; the screens are
// styled where they are built, so it has no behaviour.
class TextScript : public engine::Component {
  public:
    bool useGlobal = false;
    int index = 0;
};

}  // namespace game::framework
