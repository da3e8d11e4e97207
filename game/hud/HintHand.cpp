#include "game/hud/HintHand.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"

namespace game {

void HintHand::OnEnable() {
    // The rest is taken each time it shows, so a hand placed anew moves about its new place.
    if (auto* rt = GetComponent<engine::ui::RectTransform>()) rest_ = rt->anchoredPosition;
    if (!scaleKnown_) {
        baseScale_ = transform().localScale();
        scaleKnown_ = true;
    }
    resting_ = false;
    clock_ = 0.f;
}

void HintHand::OnDisable() {
    if (resting_) return;
    if (auto* rt = GetComponent<engine::ui::RectTransform>()) rt->anchoredPosition = rest_;
    if (scaleKnown_) transform().SetLocalScale(baseScale_);
    resting_ = true;
}

void HintHand::LateUpdate() {
    auto* rt = GetComponent<engine::ui::RectTransform>();
    if (!rt || period <= 0.f) return;
    clock_ = std::fmod(clock_ + engine::Time::unscaledDeltaTime, period);
    const float k = clock_ / period;
    if (then.x != 0.f || then.y != 0.f) {
        // Two legs of 40% each with an ease, then a lift over the last fifth.
        auto ease = [](float u) {
            return 0.5f - 0.5f * std::cos(std::clamp(u, 0.f, 1.f) * 3.14159265f);
        };
        const float first = ease(k / 0.4f), second = ease((k - 0.4f) / 0.4f);
        rt->anchoredPosition = rest_ + travel * first + then * second;
        const float lift = k < 0.8f ? 1.f : 1.f - 0.15f * ease((k - 0.8f) / 0.2f);
        transform().SetLocalScale(engine::Vector3(lift * baseScale_.x, lift * baseScale_.y, 1.f));
        return;
    }
    // A slide eases out along the way; a tap goes there and back.
    const float along =
        slide ? 1.f - (1.f - k) * (1.f - k) : 0.5f - 0.5f * std::cos(k * 6.2831853f);
    rt->anchoredPosition = rest_ + travel * along;
}

}  // namespace game
