#include "game/shooting/ArrowTrail.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/fx/LineRenderer.h"
#include "game/shooting/Arrow.h"

namespace game {

void ArrowTrail::Reserve() {
    if (line) line->positions.reserve(static_cast<size_t>(std::max(length, 0)) + 1);
}

void ArrowTrail::LateUpdate() {
    if (!arrow || !line) return;
    std::vector<engine::Vector3>& points = line->positions;
    if (!arrow->isShooted) {
        points.clear();
        return;
    }
    // Newest first, so the line is widest and brightest at the arrow; the oldest drops off.
    points.insert(points.begin(), arrow->transform().position());
    if (static_cast<int>(points.size()) > length) points.pop_back();
}

void ArrowTrail::OnDisable() {
    if (line) line->positions.clear();
}

}  // namespace game
