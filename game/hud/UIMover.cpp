/*
 * Flies one icon along a bent path: StartMove fixes the ends and a random bend, and Step turns
 * elapsed time into an eased point on the curve. Prepare has to run first, because Place moves
 * nothing without the transform it finds.
 */
#include "game/hud/UIMover.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/random/Random.h"
#include "game/hud/CurveManager.h"

namespace game {

void UIMover::Prepare() {
    tr = GetComponent<engine::ui::RectTransform>();
}

void UIMover::Place(engine::Vector3 p) {
    if (tr) tr->SetScreenPosition({p.x, p.y});
}

void UIMover::StartMove(engine::Vector3 from, engine::Vector3 to, float seconds,
                        std::function<void()> reached) {
    Place(from);
    gameObject().SetActive(true);
    t = 0.f;
    start = from;
    end = to;
    duration = seconds;
    onReached = std::move(reached);
    // The bend: a random point part of the way along, pushed sideways by up to r.
    engine::Vector3 d = end - start;
    float len = glm::length(d);
    // Equal ends give a zero direction instead of a division by zero; the path then has no bend.
    engine::Vector3 u = len > 1e-5f ? d / len : engine::Vector3(0.f);
    engine::Vector3 side = glm::cross(u, engine::Vector3(0.f, 0.f, 1.f));
    float f = engine::Random::Range(0.f, 0.5f);
    float o = engine::Random::Range(-r, r);
    mid = start + d * f + side * o;
    active = true;
}

void UIMover::Step(float dt) {
    if (!active) return;
    // t is a share of the flight: 0.1 s of a 0.5 s flight adds 0.2. A duration of zero or less
    // lands on the first step.
    t += duration > 0.f ? dt / duration : 1.f;
    float b = std::clamp(speedCurve.Evaluate(std::min(t, 1.f)), 0.f, 1.f);
    Place(CurveManager::Curve(start, mid, end, b));
    if (t < 1.f) return;
    active = false;
    gameObject().SetActive(false);
    // Taken out first: the callback may start this icon again.
    auto reached = std::move(onReached);
    onReached = nullptr;
    if (reached) reached();
}

}  // namespace game
