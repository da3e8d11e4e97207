/*
 * Runs one fade at a time: the static calls find the scene's fade and pass their callback to
 * StartFade, LateUpdate blends the colour, and the callback runs on the frame the blend ends.
 * Waking starts a fade from black by itself.
 */
#include "game/framework/FadeScript.h"

#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/time/Time.h"
#include "game/framework/SA.h"

namespace game::framework {

void FadeScript::Awake() {
    fadeScript = this;
    image = GetComponent<engine::ui::Image>();
    StartFade(false, nullptr);
}

void FadeScript::StartFade(bool fadeToBlack, std::function<void()> callback) {
    colorFrom = engine::Color(0.f, 0.f, 0.f, fadeToBlack ? 0.f : 1.f);
    colorTo = engine::Color(0.f, 0.f, 0.f, fadeToBlack ? 1.f : 0.f);
    if (image) {
        image->color = colorFrom;
        // Stays on until the fade ends, so touches are caught even while the image is nearly
        // clear.
        image->raycastTarget = true;
    }
    time = 0.f;
    animate = true;
    action = std::move(callback);
}

void FadeScript::LateUpdate() {
    if (!animate) return;
    time += engine::Time::unscaledDeltaTime;
    const float fadeTime = SA::Settings.otherSettings.fadeTime;
    // With a fadeTime of 0.5, 0.125 s gives k = 0.25. A zero fadeTime skips the division and ends
    // on the first frame.
    const float k = fadeTime > 0.f ? std::clamp(time / fadeTime, 0.f, 1.f) : 1.f;
    if (image) image->color = colorFrom + (colorTo - colorFrom) * k;
    if (time >= fadeTime) {
        // The state is cleared before the callback runs; clearing it afterwards would stop a fade
        // the callback had just started.
        time = 0.f;
        animate = false;
        if (image) image->raycastTarget = false;
        auto done = std::move(action);  // the callback may start the next fade
        action = nullptr;
        if (done) done();
    }
}

void FadeScript::FadeToBlack(std::function<void()> callback) {
    FadeScript* f = fadeScript.get();
    if (f && f->isActiveAndEnabled()) {
        f->StartFade(true, std::move(callback));
        return;
    }
    if (callback) callback();
}

void FadeScript::FadeFromBlack(std::function<void()> callback) {
    FadeScript* f = fadeScript.get();
    if (f && f->isActiveAndEnabled()) {
        f->StartFade(false, std::move(callback));
        return;
    }
    if (callback) callback();
}

}  // namespace game::framework
