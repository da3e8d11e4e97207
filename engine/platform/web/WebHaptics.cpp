#include <emscripten/emscripten.h>

#include "engine/platform/DeviceHaptics.h"

namespace engine {

namespace {

// The browser's vibration (phones; a desktop browser has the call but no motor). Strength has
// no say there, only the length.
class WebHaptics : public services::HapticsBackend {
  public:
    bool supported() const override {
        return EM_ASM_INT({ return typeof navigator.vibrate == 'function' ? 1 : 0; }) != 0;
    }
    void Play(services::HapticPattern pattern) override {
        const Rumble r = RumbleFor(pattern);
        if (r.milliseconds == 0) return;
        EM_ASM({ navigator.vibrate($0); }, r.milliseconds);
    }
};

}  // namespace

std::shared_ptr<services::HapticsBackend> OpenDeviceHaptics() {
    auto haptics = std::make_shared<WebHaptics>();
    if (!haptics->supported()) return nullptr;
    return haptics;
}

}  // namespace engine
