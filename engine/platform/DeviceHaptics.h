#pragma once

#include <memory>

#include "engine/services/Haptics.h"

namespace engine {

// How strongly and how long a pattern rumbles (strength 0..1, milliseconds).
struct Rumble {
    float strength = 0.f;
    unsigned milliseconds = 0;
};
Rumble RumbleFor(services::HapticPattern pattern);

// The haptics of the machine the game runs on: SDL rumble on a desktop, the vibration of a
// phone's browser on the web. Null when there is no such device.
std::shared_ptr<services::HapticsBackend> OpenDeviceHaptics();

}  // namespace engine
