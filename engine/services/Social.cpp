/*
 * Simulates the start-up of a social layer on one shared state: Init settles its result at once,
 * and activations count only after an Init has succeeded.
 */
#include "engine/services/Social.h"

#include "engine/base/Log.h"

namespace engine::services {

namespace {
struct SocialState {
    bool initialized = false;
    bool failNext = false;
    int activations = 0;
};
SocialState& S() {
    static SocialState s;
    return s;
}
}  // namespace

bool Social::IsInitialized() {
    return S().initialized;
}

void Social::Init(std::function<void(bool)> onDone) {
    bool ok = !S().failNext;
    // Cleared before the callback, so a retry made inside onDone can succeed.
    S().failNext = false;
    // A failed Init leaves an earlier success standing.
    if (ok) S().initialized = true;
    if (onDone) onDone(ok);
}

bool Social::ActivateApp() {
    if (!S().initialized) {
        Log::Warning("social: app activation before initialisation ignored");
        return false;
    }
    ++S().activations;
    return true;
}

int Social::activationCount() {
    return S().activations;
}

void Social::FailNextInit(bool fail) {
    S().failNext = fail;
}

void Social::Reset() {
    S() = SocialState{};
}

}  // namespace engine::services
