#pragma once

#include "engine/math/Math.h"

namespace game {

// The quadratic Bezier curve of the coin flights, for any caller: from a through the pull of b
// to c.
struct CurveManager {
    // t clamped to 0..1.
    static engine::Vector3 Curve(engine::Vector3 a, engine::Vector3 b, engine::Vector3 c, float t);
    static engine::Vector3 CurveUnclamped(engine::Vector3 a, engine::Vector3 b, engine::Vector3 c,
                                          float t);
};

}  // namespace game
