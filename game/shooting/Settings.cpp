/*
 * Scales drags by screen height alone: at height 2560 a pixel is 0.5 reference pixels, or 0.026
 * aim units at the default sens.
 */
#include "game/shooting/Settings.h"

#include <algorithm>

#include "engine/platform/Screen.h"

namespace game {

float Settings::ReferencePerPixel() {
    // The floor of 1 prevents division by a zero height.
    return kReferenceHeight / static_cast<float>(std::max(1, engine::Screen::height));
}

float Settings::AimPerPixel() {
    return sens * ReferencePerPixel();
}

}  // namespace game
