#pragma once

#include <cstdint>
#include <string_view>

#include "engine/audio/Synth.h"

namespace engine::audio {

// What a voice is asked to do.
struct VoiceRequest {
    std::string_view cue;  // the cue's name, for outputs that record
    const Sound* sound = nullptr;
    float gain = 1.f;
    float pan = 0.f;    // -1 left .. 1 right
    float pitch = 1.f;  // playback rate
    bool loop = false;
};

// Where voices sound: a device, or nowhere (recorded). A voice is named by the handle Play
// returns; 0 means nothing started. Handles of finished voices may be passed safely.
class AudioOutput {
  public:
    virtual ~AudioOutput() = default;
    virtual const char* name() const = 0;
    // Whether voices need rendered samples (a device) or only the sound's length.
    virtual bool needsSamples() const = 0;
    virtual uint32_t Play(const VoiceRequest& request) = 0;
    virtual void SetGain(uint32_t voice, float gain) = 0;
    virtual void Stop(uint32_t voice) = 0;
    // Stops every voice and lets go of every sound it was handed (the table is replaced).
    virtual void ReleaseSounds() {}
};

}  // namespace engine::audio
