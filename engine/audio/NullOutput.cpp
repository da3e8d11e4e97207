/*
 * Records each started voice in place of sounding it, and hands out handles counting up from 1 so
 * Stop can find the entry by position.
 */
#include "engine/audio/NullOutput.h"

#include "engine/time/Time.h"

namespace engine::audio {

uint32_t NullOutput::Play(const VoiceRequest& r) {
    // Past kCapacity nothing more is stored, but handles keep counting.
    if (played_.size() < kCapacity)
        played_.push_back({Time::unscaledTime, r.cue, r.gain, r.pan, r.pitch, r.loop});
    return next_++;
}

void NullOutput::Stop(uint32_t voice) {
    lastStopped_ = voice;
    // Voice n is entry n - 1 while the record has room.
    if (voice >= 1 && voice <= played_.size() && played_[voice - 1].stoppedAt < 0.f)
        played_[voice - 1].stoppedAt = Time::unscaledTime;
}

int NullOutput::Count(std::string_view cue) const {
    int n = 0;
    for (const Played& p : played_)
        n += p.cue == cue;
    return n;
}

}  // namespace engine::audio
