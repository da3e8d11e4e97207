/*
 * Sets the vertical view on waking and on enabling; a change of screen shape in between needs
 * another Apply.
 */
#include "game/framework/FOVScaler.h"

#include "engine/core/GameObject.h"

#include <cmath>

#include "engine/render/Camera.h"

namespace game::framework {

float FOVScaler::VerticalFor(float horizontal, float aspect) {
    const float rad = glm::radians(horizontal);
    // For 90 degrees across at aspect 2: tan(45) / 2 = 0.5, which gives about 53.1 degrees.
    return glm::degrees(2.f * std::atan(std::tan(rad / 2.f) / aspect));
}

void FOVScaler::Awake() {
    Apply();
}

void FOVScaler::OnEnable() {
    Apply();
}

void FOVScaler::Apply() {
    auto* cam = GetComponent<engine::Camera>();
    if (!cam) return;
    float aspect = cam->aspect();
    if (aspect > 0.f) cam->fieldOfView = VerticalFor(fixedHorizontalFOV, aspect);
}

}  // namespace game::framework
