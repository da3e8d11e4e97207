/*
 * Blends an image from clear to the colour it had at Awake, using unscaled time so that a pause
 * does not stop it; enabling starts the blend and disabling rewinds it.
 */
#include "game/framework/ImageFadeIn.h"

#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/time/Time.h"
#include "game/framework/SA.h"

namespace game::framework {

void ImageFadeIn::Awake() {
    _image = GetComponent<engine::ui::Image>();
    if (_image) _imageColor = _image->color;
    _startColor = engine::Color(0.f, 0.f, 0.f, 0.f);
}

void ImageFadeIn::OnEnable() {
    if (_image) _image->color = _startColor;
    _animate = true;
}

void ImageFadeIn::OnDisable() {
    if (_image) _image->color = _startColor;
    // OnEnable does not reset the time; without this, a second showing would jump straight to the
    // full colour.
    _time = 0.f;
}

void ImageFadeIn::LateUpdate() {
    if (!_animate) return;
    _time += engine::Time::unscaledDeltaTime;
    const float duration = SA::Settings.otherSettings.imageFadeInTime;
    const float k = duration > 0.f ? std::clamp(_time / duration, 0.f, 1.f) : 1.f;
    if (_image) _image->color = _startColor + (_imageColor - _startColor) * k;
    if (_time > duration) _animate = false;
}

}  // namespace game::framework
