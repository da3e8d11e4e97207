/*
 * Stops game time by setting Time::timeScale to 0 and later restores the saved value; gActive
 * keeps a second Enter from saving that 0.
 */
#include "engine/platform/Background.h"

#include "engine/base/Log.h"
#include "engine/time/Time.h"

namespace engine {

namespace {
bool gActive = false;
float gScaleBefore = 1.f;
std::function<void()>& Listener() {
    static std::function<void()> keep;
    return keep;
}
}  // namespace

void Background::Enter() {
    if (gActive) return;
    gActive = true;
    if (Listener()) Listener()();
    // Read after the listener has run, so a scale the listener sets is the one restored.
    gScaleBefore = Time::timeScale;
    Time::timeScale = 0.f;
    Log::Info("app: in the background, game time paused");
}

void Background::Leave() {
    if (!gActive) return;
    gActive = false;
    Time::timeScale = gScaleBefore;
    Log::Info("app: back in the foreground");
}

void Background::SetListener(std::function<void()> keep) {
    Listener() = std::move(keep);
}

bool Background::active() {
    return gActive;
}

}  // namespace engine
