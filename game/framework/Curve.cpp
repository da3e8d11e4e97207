/*
 * Sorts keys by time once, then evaluates by finding the surrounding pair and blending linearly:
 * keys (0, 0) and (2, 10) give 2.5 at 0.5.
 */
#include "game/framework/Curve.h"

#include <algorithm>

namespace game {

Curve::Curve(std::vector<std::pair<float, float>> keys) : keys_(std::move(keys)) {
    // A stable sort keeps keys of equal time in the order given, which allows a deliberate jump.
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
}

float Curve::Evaluate(float t) const {
    if (keys_.empty()) return 0.f;
    if (t <= keys_.front().first) return keys_.front().second;
    if (t >= keys_.back().first) return keys_.back().second;
    for (size_t i = 1; i < keys_.size(); ++i) {
        const auto& [t1, v1] = keys_[i];
        if (t > t1) continue;
        const auto& [t0, v0] = keys_[i - 1];
        if (t1 <= t0) return v1;
        return v0 + (v1 - v0) * (t - t0) / (t1 - t0);
    }
    return keys_.back().second;
}

}  // namespace game
