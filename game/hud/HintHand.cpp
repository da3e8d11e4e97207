#include "game/hud/HintHand.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"

namespace game {

void HintHand::OnEnable() {
    // The rest is taken each time it shows, so a hand placed anew moves about its new place.
    if (auto* rt = GetComponent<engine::ui::RectTransform>()) rest_ = rt->anchoredPosition;
    resting_ = false;
    clock_ = 0.f;
}

void HintHand::OnDisable() {
    if (resting_) return;
    if (auto* rt = GetComponent<engine::ui::RectTransform>()) rt->anchoredPosition = rest_;
    resting_ = true;
}

void HintHand::LateUpdate() {
    auto* rt = GetComponent<engine::ui::RectTransform>();
    if (!rt || period <= 0.f) return;
    clock_ = std::fmod(clock_ + engine::Time::unscaledDeltaTime, period);
    const float k = clock_ / period;
    // A slide eases out along the way; a tap goes there and back.
    const float along =
        slide ? 1.f - (1.f - k) * (1.f - k) : 0.5f - 0.5f * std::cos(k * 6.2831853f);
    rt->anchoredPosition = rest_ + travel * along;
}

}  // namespace game
