/*
 * Keeps a HUD element above the top storey of one side's castle. Each LateUpdate projects the
 * storey's top corners to the screen, takes their highest point and mean x, holds the result
 * inside the safe area and then moves it below the elements in `avoid`. Hiding is done with a
 * scale of zero, so the object itself stays active.
 */
#include "game/hud/CastleHealthPlace.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/hud/CameraFraming.h"

namespace game {

using engine::Vector2;
using engine::Vector3;

void CastleHealthPlace::LateUpdate() {
    auto* rect = GetComponent<engine::ui::RectTransform>();
    engine::Camera* cam = engine::Camera::main();
    if (!rect) return;
    const CastleShape shape = CameraFraming::ShapeOf(side);
    bool shown = cam && !shape.topStorey.empty() &&
                 (!shownWith || shownWith->gameObject().activeInHierarchy());
    // The highest point of the storey's top (over its archers' heads) and its middle across.
    float top = 0.f, x = 0.f;
    int seen = 0;
    if (shown) {
        const Box& b = shape.topStorey;
        for (float cx : {b.min.x, b.max.x})
            for (float cz : {b.min.z, b.max.z}) {
                const Vector3 p = cam->WorldToScreenPoint(Vector3(cx, b.max.y, cz));
                // A corner at or behind the camera has no usable screen position and is left out
                // of both the maximum and the mean.
                if (p.z <= 0.f) continue;
                top = seen ? std::max(top, p.y) : p.y;
                x += p.x;
                ++seen;
            }
        shown = seen > 0;
    }
    rect->transform().SetLocalScale(shown ? Vector3(1.f) : Vector3(0.f));
    if (!shown) return;
    x /= static_cast<float>(seen);
    // The pivot is the bottom middle, so below the element spans half its width to either side of
    // `at.x` and its full height upwards from `at.y`.
    rect->pivot = {0.5f, 0.f};
    const float k = rect->layout().pixelScale();
    const Vector2 size = rect->sizeDelta * k;
    const engine::Rect safe = engine::Screen::safeArea();
    float ceiling = safe.y + safe.height;
    if (keepBelow) ceiling = std::min(ceiling, keepBelow->screenRect().y);
    const float margin = 6.f * k;
    Vector2 at(x, top + gap * k);
    // std::clamp needs its low bound not above the high one. For a width of 120 in a safe area of
    // 100 from x = 0 with margin 6, the bounds would be 66 and 34; the max raises the second to
    // 66.
    at.x = std::clamp(
        at.x, safe.x + size.x * 0.5f + margin,
        std::max(safe.x + size.x * 0.5f + margin, safe.x + safe.width - size.x * 0.5f - margin));
    at.y = std::clamp(at.y, safe.y + margin, std::max(safe.y + margin, ceiling - size.y - margin));
    for (const auto& other : avoid) {
        if (!other || !other->gameObject().activeInHierarchy()) continue;
        const engine::Rect r = other->screenRect();
        const bool acrossX = at.x - size.x * 0.5f < r.x + r.width && r.x < at.x + size.x * 0.5f;
        const bool acrossY = at.y < r.y + r.height && r.y < at.y + size.y;
        // Each element is tested against the position left by the ones before it, so the order of
        // `avoid` matters. The move only goes down, and stops at the safe area's lower margin.
        if (acrossX && acrossY) at.y = std::max(safe.y + margin, r.y - size.y - margin);
    }
    rect->SetScreenPosition(at);
}

}  // namespace game
