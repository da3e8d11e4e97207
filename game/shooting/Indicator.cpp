/*
 * Shows, hides, tints and animates a marker sprite together with the renderers under it. Waking
 * records the sprite's scale and rotation as its resting pose, which the pop-in works from. Enable
 * starts one of two frame-by-frame routines that share the handle pop_, so a new request replaces
 * the one still running.
 */
#include "game/shooting/Indicator.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/time/Time.h"
#include "game/core/CastleControl.h"

namespace game {

using engine::Vector3;

void Indicator::Awake() {
    if (!spriteRenderer)
        spriteRenderer = gameObject().GetComponentInChildren<engine::MeshRenderer>(true);
    if (spriteRenderer) {
        spriteScale = spriteRenderer->transform().localScale();
        spriteRotation = spriteRenderer->transform().localRotation();
        // Has to come before Show(false): it fills renderers_, without which only spriteRenderer
        // itself would be hidden.
        UseOwnMaterial();
        Show(false);
    }
}

void Indicator::Show(bool on) {
    if (!spriteRenderer) return;
    spriteRenderer->SetEnabled(on);
    for (engine::MeshRenderer* r : renderers_)
        if (r != spriteRenderer) r->SetEnabled(on);
}

void Indicator::UseOwnMaterial() {
    if (material_ || !spriteRenderer) return;
    material_ = std::make_unique<engine::Material>(
        spriteRenderer->material ? *spriteRenderer->material : engine::Material{});
    material_->name += " (marker)";
    renderers_ = spriteRenderer->gameObject().GetComponentsInChildren<engine::MeshRenderer>(true);
    for (engine::MeshRenderer* r : renderers_)
        r->material = material_.get();
    color = material_->color;
}

bool Indicator::showing() const {
    return spriteRenderer && spriteRenderer->enabled();
}

void Indicator::SetPosition(const Vector3& pos) {
    transform().SetPosition(pos);
    CastleControl* cm = CastleControl::current.get();
    if (engine::GameObject* marker = cm ? cm->LandingMarker() : nullptr)
        if (auto* r = marker->GetComponentInChildren<engine::MeshRenderer>(true))
            if (r->material) SetColor(r->material->color);
}

void Indicator::SetColor(const engine::Vector4& c) {
    color = c;
    UseOwnMaterial();
    if (material_) material_->color = c;
}

void Indicator::Enable(bool setTo, bool hasExplosive) {
    if (!spriteRenderer) return;
    // A pop still running would go on writing the scale against the new one, and a leftover PopOut
    // would end by hiding a marker just shown.
    StopRoutine(pop_);
    if (!gameObject().activeInHierarchy()) {
        // Nothing can animate on a hidden object: switch at once.
        Show(setTo);
        spriteRenderer->transform().SetLocalScale(setTo ? spriteScale : Vector3(0.f));
        return;
    }
    if (setTo) {
        Show(true);
        pop_ = StartRoutine(PopIn(hasExplosive));
    } else {
        pop_ = StartRoutine(PopOut());
    }
}

engine::Routine Indicator::PopIn(bool hasExplosive) {
    engine::Transform& t = spriteRenderer->transform();
    t.SetLocalScale(Vector3(0.f));
    // An armed pop ends with k at 1, half a circle away from rest; this undoes that turn before
    // the next one.
    t.SetLocalRotation(spriteRotation);
    // Overshoot, then settle: an armed volley's marker overshoots further and turns a half
    // circle while it grows.
    const float overshoot = hasExplosive ? 1.45f : 1.2f;
    float k = 0.f;
    while (k < 1.f) {
        k = std::min(1.f, k + popSpeed * engine::Time::deltaTime);
        // With overshoot 1.2, k = 0.3 gives 0.6, k = 0.6 gives the peak of 1.2, and k = 0.8 gives
        // 1.1 on the way back to 1.
        const float s =
            k < 0.6f ? overshoot * (k / 0.6f) : overshoot + (1.f - overshoot) * ((k - 0.6f) / 0.4f);
        t.SetLocalScale(spriteScale * s);
        if (hasExplosive)
            t.SetLocalRotation(engine::math::Euler(0.f, 180.f * k, 0.f) * spriteRotation);
        co_await engine::NextFrame{};
    }
    t.SetLocalScale(spriteScale);
}

engine::Routine Indicator::PopOut() {
    engine::Transform& t = spriteRenderer->transform();
    // Starting from the present scale lets a pop-in that was cut short shrink without a jump.
    const Vector3 from = t.localScale();
    float k = 0.f;
    while (k < 1.f) {
        k = std::min(1.f, k + popSpeed * 1.5f * engine::Time::deltaTime);
        t.SetLocalScale(from * (1.f - k));
        co_await engine::NextFrame{};
    }
    // Disabled only after the shrink, so showing() stays true during the pop-out.
    Show(false);
}

}  // namespace game
