#include "engine/platform/SdlHaptics.h"

#include <SDL.h>

#include "engine/base/Log.h"

namespace engine {

Rumble RumbleFor(services::HapticPattern p) {
    using P = services::HapticPattern;
    switch (p) {
        case P::Selection:
            return {0.2f, 15};
        case P::Success:
            return {0.5f, 40};
        case P::Warning:
            return {0.6f, 60};
        case P::Failure:
            return {0.8f, 90};
        case P::LightImpact:
            return {0.3f, 20};
        case P::MediumImpact:
            return {0.55f, 30};
        case P::HeavyImpact:
            return {0.85f, 45};
        case P::RigidImpact:
            return {1.f, 18};
        case P::SoftImpact:
            return {0.35f, 50};
        case P::None:
            return {};
    }
    return {};
}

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
        SDL_HapticClose(static_cast<SDL_Haptic*>(device_));
        SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    }
}

void SdlHaptics::Play(services::HapticPattern pattern) {
    Rumble r = RumbleFor(pattern);
    if (!device_ || r.milliseconds == 0) return;
    SDL_HapticRumblePlay(static_cast<SDL_Haptic*>(device_), r.strength, r.milliseconds);
}

}  // namespace engine
