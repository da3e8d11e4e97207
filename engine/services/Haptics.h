#pragma once

#include <memory>
#include <vector>

namespace engine::services {

// The patterns a haptics backend can play. None plays nothing.
enum class HapticPattern {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    RigidImpact = 7,
    SoftImpact = 8,
    None = 9,
};
const char* HapticPatternName(HapticPattern pattern);

// The device side: the window layer fills it with SDL rumble where a device has it.
class HapticsBackend {
  public:
    virtual ~HapticsBackend() = default;
    virtual bool supported() const = 0;
    virtual void Play(HapticPattern pattern) = 0;
};

struct HapticRequest {
    HapticPattern pattern = HapticPattern::None;
    bool played = false;  // a supporting backend was asked to play it
};

// Every request is recorded; it is played when a backend reports support, the pattern is not
// None and vibration is on.
class Haptics {
  public:
    static void SetBackend(std::shared_ptr<HapticsBackend> backend);
    static bool supported();
    // The player's vibration setting: off, requests are recorded but never reach the device.
    static void SetEnabled(bool enabled);
    static bool enabled();
    static void Play(HapticPattern pattern);
};

// Keeps every request made while it lives; tests read `requests`.
class HapticsRecorder {
  public:
    HapticsRecorder();
    ~HapticsRecorder();
    HapticsRecorder(const HapticsRecorder&) = delete;
    HapticsRecorder& operator=(const HapticsRecorder&) = delete;
    int Count(HapticPattern pattern) const;
    std::vector<HapticRequest> requests;
};

}  // namespace engine::services
