/*
 * Finds an SDL haptic device that can rumble and plays patterns on it. Open starts the haptic
 * subsystem, then either leaves it running for the new object, whose destructor shuts it down, or
 * stops it again and returns null.
 */
#include "engine/platform/SdlHaptics.h"

#include <SDL.h>

#include "engine/base/Log.h"

namespace engine {

std::shared_ptr<SdlHaptics> SdlHaptics::Open() {
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return nullptr;
    for (int i = 0; i < SDL_NumHaptics(); ++i) {
        SDL_Haptic* h = SDL_HapticOpen(i);
        if (!h) continue;
        if (SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) {
            Log::Info(std::string("haptics: rumble on \"") + SDL_HapticName(i) + "\"");
            return std::shared_ptr<SdlHaptics>(new SdlHaptics(h));
        }
        SDL_HapticClose(h);
    }
    SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    return nullptr;
}

SdlHaptics::~SdlHaptics() {
    if (device_) {
        // The device is closed before the subsystem it belongs to; the quit pairs with the init in
        // Open.
        SDL_HapticClose(static_cast<SDL_Haptic*>(device_));
        SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    }
}

void SdlHaptics::Play(services::HapticPattern pattern) {
    Rumble r = RumbleFor(pattern);
    if (!device_ || r.milliseconds == 0) return;
    SDL_HapticRumblePlay(static_cast<SDL_Haptic*>(device_), r.strength, r.milliseconds);
}

std::shared_ptr<services::HapticsBackend> OpenDeviceHaptics() {
    return SdlHaptics::Open();
}

}  // namespace engine
