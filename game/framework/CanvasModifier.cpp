#include "game/framework/CanvasModifier.h"

#include "engine/core/GameObject.h"

#include <cmath>

#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

namespace game::framework {

float CanvasModifier::MatchFor(float aspect) {
    return std::floor(aspect * 10.f) / 10.f <= 0.5f ? 0.f : 1.f;
}

void CanvasModifier::Awake() {
    Apply();
}

void CanvasModifier::LateUpdate() {
    engine::Vector2 screen(static_cast<float>(engine::Screen::width),
                           static_cast<float>(engine::Screen::height));
    if (screen != appliedFor_) Apply();
}

void CanvasModifier::Apply() {
    appliedFor_ = engine::Vector2(static_cast<float>(engine::Screen::width),
                                  static_cast<float>(engine::Screen::height));
    // Every root canvas here is a screen overlay, drawn over the main camera's view, so
    // `setCanvas` has nothing more to set.
    auto* scaler = GetComponent<engine::ui::CanvasScaler>();
    if (!scaler) return;
    scaler->uiScaleMode = engine::ui::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {720.f, 1280.f};
    // The camera's aspect is the screen's; without a camera (the loader) the screen answers.
    engine::Camera* cam = engine::Camera::main();
    float aspect =
        cam ? cam->aspect()
            : (engine::Screen::height > 0 ? static_cast<float>(engine::Screen::width) /
                                                static_cast<float>(engine::Screen::height)
                                          : 0.5625f);
    scaler->matchWidthOrHeight = MatchFor(aspect);
}

}  // namespace game::framework
