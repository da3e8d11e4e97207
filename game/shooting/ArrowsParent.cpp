/*
 * Takes a run of consecutive pool slots for one arrow level and returns them in a member list that
 * is refilled on each call.
 */
#include "game/shooting/ArrowsParent.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "game/shooting/Arrow.h"

namespace game {

const std::vector<Arrow*>& ArrowsParent::ActivateArrowNew(int index, int Count) {
    // Index 1 with a Count of 3 starts at 3 and takes slots 3, 4 and 5.
    const int base = index == 0 ? 0 : index == 1 ? kPerLevel : 2 * kPerLevel;
    tempArrows.clear();
    for (int i = 0; i < Count; ++i) {
        const int at = base + i;
        // An empty slot ends the run just as the pool's end does.
        if (at >= static_cast<int>(arrows.size()) || !arrows[static_cast<size_t>(at)]) {
            engine::Log::Warning("ArrowsParent: no arrow " + std::to_string(at) + " on " +
                                 gameObject().name + "; " + std::to_string(i) +
                                 " arrows handed out");
            break;
        }
        Arrow* a = arrows[static_cast<size_t>(at)];
        if (a->gameObject().activeSelf()) a->gameObject().SetActive(false);
        tempArrows.push_back(a);
    }
    return tempArrows;
}

}  // namespace game
