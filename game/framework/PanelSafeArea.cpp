/*
 * Keeps a panel's anchors on the part of the screen free of notches and rounded corners, checking
 * every frame but touching the layout only when the safe area has changed.
 */
#include "game/framework/PanelSafeArea.h"

#include "engine/core/GameObject.h"

namespace game::framework {

void PanelSafeArea::Awake() {
    Panel = GetComponent<engine::ui::RectTransform>();
    // Zero offsets put the panel's edges exactly on its anchors, so moving the anchors is enough
    // to resize it.
    if (Panel) Panel->SetOffsets(engine::Vector2(0.f), engine::Vector2(0.f));
    Refresh();
}

void PanelSafeArea::Start() {
    Refresh();
}

void PanelSafeArea::Update() {
    // Followed on every change: a resize, a turn of the phone, full screen, a new inset.
    Refresh();
}

void PanelSafeArea::Refresh() {
    engine::Rect safe = engine::Screen::safeArea();
    if (safe.x == LastSafeArea.x && safe.y == LastSafeArea.y && safe.width == LastSafeArea.width &&
        safe.height == LastSafeArea.height)
        return;
    LastSafeArea = safe;
    if (!Panel || engine::Screen::width <= 0 || engine::Screen::height <= 0) return;
    engine::Vector2 size(static_cast<float>(engine::Screen::width),
                         static_cast<float>(engine::Screen::height));
    // Anchors are fractions of the screen: on a 2000 high screen, y 100 and height 1800 give 0.05
    // and 0.95.
    Panel->anchorMin = engine::Vector2(safe.x, safe.y) / size;
    Panel->anchorMax = engine::Vector2(safe.x + safe.width, safe.y + safe.height) / size;
}

}  // namespace game::framework
