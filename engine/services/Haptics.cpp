/*
 * Passes a vibration request to the installed backend when the conditions allow, then hands it to
 * every live recorder with the outcome. The static calls and the recorders work on one shared
 * state, which has no lock, so callers must keep to one thread. A recorder adds itself on
 * construction and removes itself on destruction.
 */
#include "engine/services/Haptics.h"

#include <algorithm>

namespace engine::services {

namespace {
struct HapticsState {
    std::shared_ptr<HapticsBackend> backend;
    std::vector<HapticsRecorder*> recorders;
    bool enabled = true;
};
// Built on the first call, so code running during static initialisation can use it.
HapticsState& S() {
    static HapticsState s;
    return s;
}
}  // namespace

const char* HapticPatternName(HapticPattern pattern) {
    static const char* names[] = {"Selection",   "Success",      "Warning",     "Failure",
                                  "LightImpact", "MediumImpact", "HeavyImpact", "RigidImpact",
                                  "SoftImpact",  "None"};
    int i = static_cast<int>(pattern);
    // The table order must match the enum values 0 to 9; a cast value such as 12 gives "None".
    return i >= 0 && i <= 9 ? names[i] : "None";
}

void Haptics::SetBackend(std::shared_ptr<HapticsBackend> backend) {
    S().backend = std::move(backend);
}

void Haptics::SetEnabled(bool enabled) {
    S().enabled = enabled;
}

bool Haptics::enabled() {
    return S().enabled;
}

bool Haptics::supported() {
    return S().backend && S().backend->supported();
}

void Haptics::Play(HapticPattern pattern) {
    HapticRequest r{pattern, false};
    if (pattern != HapticPattern::None && S().enabled && supported()) {
        S().backend->Play(pattern);
        r.played = true;
    }
    for (HapticsRecorder* rec : S().recorders)
        rec->requests.push_back(r);
}

HapticsRecorder::HapticsRecorder() {
    S().recorders.push_back(this);
}
HapticsRecorder::~HapticsRecorder() {
    // Without this, Play would write through a dangling pointer.
    std::erase(S().recorders, this);
}
int HapticsRecorder::Count(HapticPattern pattern) const {
    return static_cast<int>(
        std::count_if(requests.begin(), requests.end(),
                      [&](const HapticRequest& r) { return r.pattern == pattern; }));
}

}  // namespace engine::services
