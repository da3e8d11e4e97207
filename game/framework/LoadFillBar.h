#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "game/framework/SettingsData.h"

namespace game::framework {

// The loading screen's bar: holds one load operation open while it fills (0.5 t^3 of real
// time, times the load progress) and closes it when full. With the black loading style it
// closes at once.
class LoadFillBar : public engine::Component {
  public:
    static inline engine::Ref<LoadFillBar> loadFillBar;

    LoadingType loadType = LoadingType::directly;
    engine::ui::Image* fillImage = nullptr;
    bool startFill = false;
    float time = 0.f;

    void Now();

  protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;

  private:
    void Finish();
};

}  // namespace game::framework
