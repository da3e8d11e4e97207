#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class GameObject;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace game::framework {

// The settings panel: each control changes one setting, which is saved and applied at once,
// and the panel shows the values in force. The scene builder sets the fields; empty ones are
// skipped.
class SettingsPanel : public engine::Component {
  public:
    // Volume changes by this much a press.
    static constexpr float kVolumeStep = 0.1f;

    engine::ui::Text *sound_T = nullptr, *music_T = nullptr, *vibration_T = nullptr,
                     *quality_T = nullptr, *leftHanded_T = nullptr, *fullScreen_T = nullptr;
    engine::ui::Image *soundVolume_I = nullptr, *musicVolume_I = nullptr;  // fills show the level
    engine::GameObject* fullScreenRow = nullptr;  // shown only where full screen exists

    void ToggleSound();
    void StepSoundVolume(int direction);  // +1 louder, -1 quieter
    void ToggleMusic();
    void StepMusicVolume(int direction);
    void ToggleVibration();
    void ToggleQuality();
    void ToggleLeftHanded();
    void ToggleFullScreen();
    // Shows the values in force.
    void Refresh();

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::Connection changed_;
};

}  // namespace game::framework
