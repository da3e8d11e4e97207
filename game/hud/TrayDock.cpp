/*
 * Sets the tray's whole layout again each frame, after the updates: stretched over its parent, or
 * a fixed-size box in a bottom corner, scaled down when the piece above leaves too little room.
 */
#include "game/hud/TrayDock.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/ui/RectTransform.h"
#include "game/framework/PlayerSettings.h"
#include "game/shooting/Framing.h"

namespace game {

void TrayDock::LateUpdate() {
    auto* rt = GetComponent<engine::ui::RectTransform>();
    if (!rt) return;
    const float aspect = engine::Screen::height > 0 ? static_cast<float>(engine::Screen::width) /
                                                          static_cast<float>(engine::Screen::height)
                                                    : 0.f;
    if (!TrayDocksToSide(aspect)) {
        rt->anchorMin = {0.f, 0.f};
        rt->anchorMax = {1.f, 1.f};
        rt->pivot = {0.5f, 0.5f};
        rt->anchoredPosition = {0.f, 0.f};
        rt->sizeDelta = {0.f, 0.f};
        // Clears a smaller scale left over from being docked.
        rt->transform().SetLocalScale(engine::Vector3(1.f));
        return;
    }
    const float side = framework::PlayerSettings::Get().leftHanded ? 0.f : 1.f;
    rt->anchorMin = rt->anchorMax = rt->pivot = {side, 0.f};
    rt->anchoredPosition = {0.f, 0.f};
    rt->sizeDelta = {width, height};
    float scale = 1.f;
    if (engine::ui::RectTransform* top = under.get(); top && height > 0.f) {
        // In screen pixels; the pivot is the bottom corner, so the scale keeps the bottom.
        const engine::Rect r = rt->screenRect();
        // The measured height includes the scale set last frame. Dividing it out gives the
        // unscaled height; otherwise each frame's result would feed the next.
        const float now = rt->transform().localScale().y;
        const float full = now > 0.f ? r.height / now : r.height;
        const float px = full / height;  // pixels per canvas unit
        const float room = top->screenRect().y - gap * px - r.y;
        // With full 1280 and height 640, px is 2; 1000 pixels up to the top piece less 28 of gap
        // leave 972, so the scale is about 0.76. It stops at half size even if that overlaps.
        if (full > 0.f) scale = std::clamp(room / full, 0.5f, 1.f);
    }
    rt->transform().SetLocalScale(engine::Vector3(scale, scale, 1.f));
}

}  // namespace game
