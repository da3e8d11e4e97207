#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace game {

// Holder of one model per arrows level: the bows on a character's weapon anchor, the shields
// on its shield holder. Only the model of the current level is shown.
class BowsParent : public engine::Component {
  public:
    std::vector<engine::GameObject*> bows;

    // Hides every model, then shows (isActive) or hides entry `index`; returns it (null when
    // `index` is outside the list, which is logged).
    engine::GameObject* ActivateBow(int index, bool isActive);
};

}  // namespace game
