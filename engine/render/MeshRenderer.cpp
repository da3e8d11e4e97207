#include "engine/render/MeshRenderer.h"

#include <algorithm>

#include "engine/time/Time.h"

namespace engine {

// Unscaled time, so that a flash also fades while the game is paused or slowed.
void MeshRenderer::Flash(float seconds) {
    flashLength_ = std::max(seconds, 1e-3f);
    flashEnd_ = Time::unscaledTime + flashLength_;
}

float MeshRenderer::flashAmount() const {
    if (flashLength_ <= 0.f) return 0.f;
    return std::clamp((flashEnd_ - Time::unscaledTime) / flashLength_, 0.f, 1.f);
}

}  // namespace engine
