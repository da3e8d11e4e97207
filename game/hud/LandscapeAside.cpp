#include "game/hud/LandscapeAside.h"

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
        if (parent) x = parent->rect().width * (left ? 0.25f : -0.25f);
    }
    rect_->anchoredPosition.x = x;
}

}  // namespace game
