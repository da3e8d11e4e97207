/*
 * Shows the player's reload as a ring that follows the aim point, recomputed every late update
 * from the input manager's timers, so it keeps no progress of its own.
 */
#include "game/shooting/ReloadGauge.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "game/shooting/InputManager.h"

namespace game {

void ReloadGauge::LateUpdate() {
    const InputManager& im = InputManager::Get();
    const bool reloading = InputManager::IsGameStarted && im.PlayerInput &&
                           im.playerReleaseDuration > 0.f && im.playerReloadLength > 0.f;
    if (ring && ring->activeSelf() != reloading) ring->SetActive(reloading);
    if (!reloading) return;
    if (follow) {
        const engine::Vector3 p = follow->transform().position();
        transform().SetPosition(engine::Vector3(p.x, 0.f, p.z));
    }
    const float share = 1.f - im.playerReleaseDuration / im.playerReloadLength;
    const int count = static_cast<int>(segments.size());
    // The share grows as the release duration falls: with 8 segments and 0.5 of 2 left it is 0.75,
    // so 6 are lit. The clamp keeps a duration above the length at 0.
    const int lit =
        std::clamp(static_cast<int>(std::floor(share * static_cast<float>(count))), 0, count);
    for (size_t i = 0; i < segments.size(); ++i)
        if (segments[i]) segments[i]->material = static_cast<int>(i) < lit ? filled : empty;
}

}  // namespace game
