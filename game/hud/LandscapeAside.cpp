#include "game/hud/LandscapeAside.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/ui/RectTransform.h"
#include "game/framework/PlayerSettings.h"

namespace game {

void LandscapeAside::Awake() {
    rect_ = GetComponent<engine::ui::RectTransform>();
    if (rect_) portraitX_ = rect_->anchoredPosition.x;
}

void LandscapeAside::Place() {
    if (!rect_) return;
    float x = portraitX_;
    if (engine::Screen::width > engine::Screen::height) {
        const engine::Transform* up = transform().parent();
        const auto* parent =
            up ? up->gameObject().GetComponent<engine::ui::RectTransform>() : nullptr;
        // The half away from the thumb's corner, where a landscape screen docks the tray.
        const bool left = framework::PlayerSettings::Get().leftHanded;
        if (parent) {
            // Three tenths of the width from the middle, clear of the opponent's health over
            // the field's middle, but kept a margin inside the parent.
            const float half = parent->rect().width * 0.5f;
            const float own = rect_->sizeDelta.x * transform().localScale().x * 0.5f;
            const float away = std::min(half * 0.6f, std::max(0.f, half - own - 18.f));
            x = left ? away : -away;
        }
    }
    rect_->anchoredPosition.x = x;
}

}  // namespace game
