#include "game/shooting/Settings.h"

#include <algorithm>

#include "engine/platform/Screen.h"

namespace game {

void Settings::Measure() {
    // Pixels are turned into reference-canvas units, so that a drag across a given share of
    // the screen moves the aim as far on a small window as on a large phone.
    mulX = kReferenceWidth / static_cast<float>(std::max(1, engine::Screen::width));
    mulY = kReferenceHeight / static_cast<float>(std::max(1, engine::Screen::height));
}

void Settings::Awake() {
    if (once) return;
    Measure();
    once = true;
}

}  // namespace game
