/*
 * Works out how a canvas maps to the screen and which canvases and groups apply to an object. The
 * scaler, or the canvas's own factor, gives the scale, and RootLayout turns it into a rectangle
 * and a matrix. Canvases register with the world's UISystem while enabled.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/UISystem.h"

namespace engine::ui {

float CanvasScaler::ScaleFactorFor(Vector2 screen) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0)
        return 1.f;
    // Blending the logarithms treats "twice as wide" and "half as tall" alike.
    float lw = std::log2(screen.x / referenceResolution.x);
    float lh = std::log2(screen.y / referenceResolution.y);
    float m = std::clamp(matchWidthOrHeight, 0.f, 1.f);
    // A 1440 x 1280 screen against 720 x 1280 has lw = 1 and lh = 0: match 0 gives 2, match 0.5
    // gives 1.41 and match 1 gives 1.
    return std::exp2(lw + (lh - lw) * m);
}

float Canvas::ScaleFor(Vector2 screen) const {
    const auto* scaler = GetComponent<CanvasScaler>();
    float f = scaler && scaler->enabled() ? scaler->ScaleFactorFor(screen) : scaleFactor;
    // RootLayout divides by this, so zero, negative and non-finite factors become 1.
    return f > 0 && std::isfinite(f) ? f : 1.f;
}

UILayout Canvas::RootLayout(Vector2 screen) const {
    float k = ScaleFor(screen);
    UILayout l;
    // Centred on the origin: 1440 x 2560 pixels at k = 2 give (-360, -640, 720, 1280).
    l.rect = {-screen.x / (2 * k), -screen.y / (2 * k), screen.x / k, screen.y / k};
    // Points are scaled first, then moved to the screen centre, so (360, 640) lands on (1440,
    // 2560).
    l.toScreen =
        glm::scale(glm::translate(Matrix4(1.f), Vector3(screen * 0.5f, 0.f)), Vector3(k, k, 1.f));
    return l;
}

bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (t->gameObject().GetComponent<Canvas>()) return false;
    return true;
}

void Canvas::Awake() {
    static uint64_t counter = 0;
    // Counts from 1; 0 means Awake has not run.
    order_ = ++counter;
    if (!gameObject().GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
    if (auto* ui = gameObject().world().GetSystem<UISystem>()) ui->Register(this);
}

void Canvas::OnDisable() {
    if (auto* ui = gameObject().world().GetSystem<UISystem>()) ui->Unregister(this);
}

bool GroupsAllowInteraction(const Transform& t) {
    for (const Transform* x = &t; x; x = x->parent()) {
        const auto* g = x->gameObject().GetComponent<CanvasGroup>();
        if (!g || !g->enabled()) continue;
        if (!g->interactable) return false;
        // This group has already passed its own check; only those above it are skipped.
        if (g->ignoreParentGroups) break;
    }
    return true;
}

}  // namespace engine::ui
