/*
 * Switches a holder to one model by hiding the whole list first, so a bad index leaves none shown.
 */
#include "game/units/BowsParent.h"

#include "engine/base/Log.h"

namespace game {

engine::GameObject* BowsParent::ActivateBow(int index, bool isActive) {
    for (engine::GameObject* b : bows)
        if (b) b->SetActive(false);
    // A null entry counts as missing too. The negative test must precede the cast, which would
    // turn -1 into a huge index.
    if (index < 0 || static_cast<size_t>(index) >= bows.size() ||
        !bows[static_cast<size_t>(index)]) {
        engine::Log::Warning("No model " + std::to_string(index) + " on " + gameObject().name);
        return nullptr;
    }
    engine::GameObject* b = bows[static_cast<size_t>(index)];
    b->SetActive(isActive);
    return b;
}

}  // namespace game
