#pragma once

#include <memory>

#include "engine/platform/DeviceHaptics.h"

namespace engine {

// Plays the haptic patterns as SDL rumble on the first device that has it (a game controller
// or a phone's vibrator). Open returns null when the machine has no such device.
class SdlHaptics : public services::HapticsBackend {
  public:
    static std::shared_ptr<SdlHaptics> Open();
    ~SdlHaptics() override;
    bool supported() const override { return device_ != nullptr; }
    void Play(services::HapticPattern pattern) override;

  private:
    explicit SdlHaptics(void* device) : device_(device) {}
    void* device_;  // SDL_Haptic*
};

}  // namespace engine
