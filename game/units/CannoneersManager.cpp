/*
 * Registers itself only while no instance is held, and caches its transform.
 */
#include "game/units/CannoneersManager.h"

#include "engine/core/GameObject.h"

namespace game {

void CannoneersManager::Awake() {
    if (!instance) instance = this;
    tr = &transform();
}

}  // namespace game
