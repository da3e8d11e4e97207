#include "game/hud/LandscapePlace.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/framework/CanvasModifier.h"

namespace game {

LandscapePlace* LandscapePlace::On(engine::ui::RectTransform& rect, const Placement& landscape,
                                   float landscapeScale) {
    auto* place = rect.gameObject().AddComponent<LandscapePlace>();
    place->landscape = landscape;
    place->landscapeScale = landscapeScale;
    place->applied_ = -1;
    place->Apply();  // an object built inactive wakes later; this places it now too
    return place;
}

void LandscapePlace::Awake() {
    Capture();
}

void LandscapePlace::Capture() {
    // Once, before the first switch: the rect as it was built is the portrait place (also for
    // an object built under an inactive parent, which wakes after it was first placed).
    if (rect_) return;
    rect_ = GetComponent<engine::ui::RectTransform>();
    if (!rect_) return;
    portrait_ = {rect_->anchorMin, rect_->anchorMax, rect_->pivot, rect_->anchoredPosition,
                 rect_->sizeDelta};
}

void LandscapePlace::Apply() {
    Capture();
    if (!rect_) return;
    const int want = framework::CanvasModifier::Landscape() ? 1 : 0;
    if (want == applied_) return;
    applied_ = want;
    const Placement& p = want ? landscape : portrait_;
    rect_->anchorMin = p.anchorMin;
    rect_->anchorMax = p.anchorMax;
    rect_->pivot = p.pivot;
    rect_->anchoredPosition = p.position;
    rect_->sizeDelta = p.size;
    if (landscapeScale > 0.f) {
        const float k = want ? landscapeScale : 1.f;
        transform().SetLocalScale(engine::Vector3(k, k, 1.f));
    }
}

}  // namespace game
