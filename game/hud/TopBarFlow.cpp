/*
 * Places the pieces in list order by a running offset from one corner.
 */
#include "game/hud/TopBarFlow.h"

#include "engine/ui/RectTransform.h"
#include "game/framework/PlayerSettings.h"

namespace game {

void TopBarFlow::Arrange() {
    const bool mirror = framework::PlayerSettings::Get().leftHanded;
    const float side = mirror ? 1.f : 0.f;
    float x = margin;
    for (const auto& piece : pieces) {
        engine::ui::RectTransform* r = piece.get();
        if (!r) continue;
        r->anchorMin.x = r->anchorMax.x = side;
        r->pivot.x = side;
        // With margin 18, gap 14 and a first piece 100 wide, the second sits at 132, or -132
        // mirrored.
        r->anchoredPosition.x = mirror ? -x : x;
        x += r->sizeDelta.x + gap;
    }
}

}  // namespace game
