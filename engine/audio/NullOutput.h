#pragma once

#include <string_view>
#include <vector>

#include "engine/audio/AudioOutput.h"

namespace engine::audio {

// The output of headless runs, tests and machines without a sound device: nothing sounds, but
// every voice started is recorded (the last kCapacity of them; the record is reserved up front
// so a match allocates nothing).
class NullOutput : public AudioOutput {
  public:
    struct Played {
        float time = 0.f;      // real seconds since start
        std::string_view cue;  // the sound table's name: valid while the table stays
        float gain = 0.f;
        float pan = 0.f;
        float pitch = 1.f;
        bool loop = false;
        float stoppedAt = -1.f;  // when it was cut short (a stolen voice, stopped music)
    };
    static constexpr size_t kCapacity = 16384;

    NullOutput() { played_.reserve(kCapacity); }
    const char* name() const override { return "none (recorded)"; }
    bool needsSamples() const override { return false; }
    uint32_t Play(const VoiceRequest& r) override;
    void SetGain(uint32_t, float) override {}
    void Stop(uint32_t voice) override;

    const std::vector<Played>& played() const { return played_; }
    // How many voices of `cue` were started.
    int Count(std::string_view cue) const;
    void Clear() {
        played_.clear();
        next_ = 1;
    }
    uint32_t lastStopped() const { return lastStopped_; }

  private:
    std::vector<Played> played_;
    uint32_t next_ = 1;
    uint32_t lastStopped_ = 0;
};

}  // namespace engine::audio
