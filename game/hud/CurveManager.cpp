/*
 * Evaluates a quadratic curve by repeated linear blends, with Curve limiting t before it hands
 * over to CurveUnclamped.
 */
#include "game/hud/CurveManager.h"

#include <algorithm>

namespace game {

engine::Vector3 CurveManager::CurveUnclamped(engine::Vector3 a, engine::Vector3 b,
                                             engine::Vector3 c, float t) {
    engine::Vector3 ab = a + (b - a) * t;
    engine::Vector3 bc = b + (c - b) * t;
    // For heights 0, 10, 0 at t 0.5 both blends give 5: b pulls the curve without being reached.
    return ab + (bc - ab) * t;
}

engine::Vector3 CurveManager::Curve(engine::Vector3 a, engine::Vector3 b, engine::Vector3 c,
                                    float t) {
    return CurveUnclamped(a, b, c, std::clamp(t, 0.f, 1.f));
}

}  // namespace game
