/*
 * Each frame takes the remaining seconds from source or its own countdown and passes them to Show,
 * which writes the text and hides it at zero.
 */
#include "game/hud/ShieldTimer.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"

namespace game {

void ShieldTimer::Reset(float seconds) {
    left_ = seconds;
    Show(left_);
}

void ShieldTimer::Update() {
    if (source) {
        left_ = source();
    } else if (left_ > 0.f) {
        // The last step can take left_ below 0, which Show hides just like 0.
        left_ -= engine::Time::deltaTime;
    }
    Show(left_);
}

void ShieldTimer::Show(float seconds) {
    if (!text) return;
    const bool up = seconds > 0.f;
    if (text->gameObject().activeSelf() != up) text->gameObject().SetActive(up);
    // Whole seconds rounded up: the figure reaches 0 when the shield drops.
    if (up)
        text->text =
            std::string(label) + " " + std::to_string(static_cast<int>(std::ceil(seconds)));
}

}  // namespace game
