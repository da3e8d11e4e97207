#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace game {

class Arrow;

// A character's arrow pool in its hand: three arrows per arrows level (level 1 at 0..2,
// level 2 at 3..5, level 3 at 6..8).
class ArrowsParent : public engine::Component {
  public:
    static constexpr int kPerLevel = 3;

    std::vector<Arrow*> arrows;
    std::vector<Arrow*> tempArrows;  // the last set handed out

    // Hands out `Count` arrows of model level `index` (0, 1, anything else = the third), each
    // hidden. Entries past the pool are left out (logged), so the result may be shorter. The
    // list is tempArrows, valid until the next call.
    const std::vector<Arrow*>& ActivateArrowNew(int index, int Count);
};

}  // namespace game
