#include "engine/audio/NullOutput.h"

#include "engine/time/Time.h"

namespace engine::audio {

uint32_t NullOutput::Play(const VoiceRequest& r) {
    if (played_.size() < kCapacity)
        played_.push_back({Time::unscaledTime, r.cue, r.gain, r.pan, r.loop});
    return next_++;
}

int NullOutput::Count(std::string_view cue) const {
    int n = 0;
    for (const Played& p : played_)
        n += p.cue == cue;
    return n;
}

}  // namespace engine::audio
