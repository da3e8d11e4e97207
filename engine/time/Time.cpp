/*
 * Puts the static clock back to its start values, which must match the header's initialisers.
 */
#include "engine/time/Time.h"

namespace engine {

void Time::Reset() {
    deltaTime = unscaledDeltaTime = time = unscaledTime = fixedTime = 0.f;
    timeScale = 1.f;
    fixedDeltaTime = 0.02f;
    maximumDeltaTime = 1.f / 3.f;
    frameCount = 0;
    inFixedStep = false;
}

}  // namespace engine
