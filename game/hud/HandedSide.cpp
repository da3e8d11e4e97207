/*
 * Mirrors a rect for the left hand from the layout stored once in Awake. Refresh works from those
 * stored values and not from the live rect, so calling it again never flips the element back.
 */
#include "game/hud/HandedSide.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/framework/PlayerSettings.h"

namespace game {

void HandedSide::Awake() {
    rect_ = GetComponent<engine::ui::RectTransform>();
    if (!rect_) return;
    anchorMin_ = rect_->anchorMin;
    anchorMax_ = rect_->anchorMax;
    pivot_ = rect_->pivot;
    position_ = rect_->anchoredPosition;
}

void HandedSide::OnEnable() {
    changed_ = framework::PlayerSettings::OnChanged([this] { Refresh(); });
    Refresh();
}

void HandedSide::OnDisable() {
    // A change made while disabled is not lost, as OnEnable refreshes after it subscribes again.
    changed_.Reset();
}

void HandedSide::Refresh() {
    if (!rect_) return;
    const bool mirror = framework::PlayerSettings::Get().leftHanded;
    auto flip = [mirror](engine::Vector2 v) {
        return mirror ? engine::Vector2(1.f - v.x, v.y) : v;
    };
    // Anchors swap ends as they mirror: a span from 0.1 to 0.3 becomes 0.7 to 0.9.
    const engine::Vector2 lo = flip(anchorMin_), hi = flip(anchorMax_);
    rect_->anchorMin = {std::min(lo.x, hi.x), lo.y};
    rect_->anchorMax = {std::max(lo.x, hi.x), hi.y};
    rect_->pivot = flip(pivot_);
    // The offset counts from the anchors, so only its sign changes: 40 from an anchor at 0 becomes
    // -40 from one at 1.
    rect_->anchoredPosition = mirror ? engine::Vector2(-position_.x, position_.y) : position_;
}

}  // namespace game
