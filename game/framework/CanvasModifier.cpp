#include "game/framework/CanvasModifier.h"

#include "engine/core/GameObject.h"

#include <cmath>

#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

namespace game::framework {

float CanvasModifier::MatchFor(float aspect) {
    // Landscape: the 1280 x 720 reference, by the height unless that would make it narrower
    // than 1280 units (a 4:3 screen), the smaller of the two scales either way.
    if (Landscape(aspect)) return aspect >= 1280.f / 720.f ? 1.f : 0.f;
    return std::floor(aspect * 10.f) / 10.f <= 0.5f ? 0.f : 1.f;
}

bool CanvasModifier::Landscape() {
    return engine::Screen::width > engine::Screen::height;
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
    // The camera's aspect is the screen's; without a camera (the loader) the screen answers.
    engine::Camera* cam = engine::Camera::main();
    float aspect =
        cam ? cam->aspect()
            : (engine::Screen::height > 0 ? static_cast<float>(engine::Screen::width) /
                                                static_cast<float>(engine::Screen::height)
                                          : 0.5625f);
    scaler->referenceResolution =
        Landscape(aspect) ? engine::Vector2(1280.f, 720.f) : engine::Vector2(720.f, 1280.f);
    scaler->matchWidthOrHeight = MatchFor(aspect);
}

}  // namespace game::framework
