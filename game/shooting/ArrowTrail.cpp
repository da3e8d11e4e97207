#include "game/shooting/ArrowTrail.h"

#include "engine/core/GameObject.h"
#include "engine/fx/LineRenderer.h"
#include "game/shooting/Arrow.h"

namespace game {

void ArrowTrail::LateUpdate() {
    if (!arrow || !line) return;
    if (!arrow->isShooted) {
        if (!points_.empty()) {
            points_.clear();
            line->positions.clear();
        }
        return;
    }
    points_.push_back(arrow->transform().position());
    if (static_cast<int>(points_.size()) > length) points_.erase(points_.begin());
    // Newest first, so the line is widest and brightest at the arrow.
    line->positions.assign(points_.rbegin(), points_.rend());
}

void ArrowTrail::OnDisable() {
    points_.clear();
    if (line) line->positions.clear();
}

}  // namespace game
