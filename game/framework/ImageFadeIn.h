#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Image.h"

namespace game::framework {

// Fades its image in from transparent black whenever it is shown (SA.Settings'
// imageFadeInTime, real time).
class ImageFadeIn : public engine::Component {
  public:
    engine::Color _startColor{0.f, 0.f, 0.f, 0.f};
    engine::Color _imageColor{1.f};
    engine::ui::Image* _image = nullptr;
    bool _animate = false;
    float _time = 0.f;

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
};

}  // namespace game::framework
