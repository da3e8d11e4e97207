/*
 * Plays voices on a fixed pool of OpenAL sources. Play uploads a sound's samples once, picks a
 * source, sets it up and returns a handle that packs the source's slot with a generation count.
 * SetGain and Stop decode that handle and ignore it once the slot has been reused. Buffers are
 * cached by the address of the Sound, so ReleaseSounds must be called before those objects are
 * replaced.
 */
#include "engine/audio/OpenAlOutput.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <cmath>
#include <unordered_map>
#include <vector>

namespace engine::audio {

namespace {

// A fixed set of sources made when the device opens; voices are handed out from it.
constexpr int kSources = 32;

class OpenAlOutput : public AudioOutput {
  public:
    OpenAlOutput(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {
        alGenSources(kSources, sources_);
        for (int i = 0; i < kSources; ++i)
            alSourcei(sources_[i], AL_SOURCE_RELATIVE, AL_TRUE);
        alDistanceModel(AL_NONE);  // levels by distance are the cue player's, not OpenAL's
    }
    ~OpenAlOutput() override {
        // OpenAL will not delete a buffer still attached to a source, so sources are stopped and
        // detached first. All deletions need the current context, which goes next, and the device
        // closes last.
        StopAll();
        for (int i = 0; i < kSources; ++i)
            alSourcei(sources_[i], AL_BUFFER, 0);
        alDeleteSources(kSources, sources_);
        for (auto& [sound, buffer] : buffers_)
            alDeleteBuffers(1, &buffer);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
    }
    const char* name() const override { return "OpenAL"; }

    // One source at a time: the browser's OpenAL hands alSourceStopv's ids to a routine that
    // expects source records, and throws.
    void StopAll() {
        for (ALuint s : sources_)
            alSourceStop(s);
    }
    bool needsSamples() const override { return true; }

    uint32_t Play(const VoiceRequest& r) override {
        if (!r.sound || r.sound->samples.empty()) return 0;
        const ALuint buffer = BufferOf(*r.sound);
        if (!buffer) return 0;
        const int slot = FreeSlot();
        const ALuint s = sources_[slot];
        // A playing source refuses a new buffer, so it has to be stopped before the next line.
        alSourceStop(s);
        alSourcei(s, AL_BUFFER, static_cast<ALint>(buffer));
        alSourcef(s, AL_GAIN, r.gain);
        alSourcef(s, AL_PITCH, r.pitch);
        alSourcei(s, AL_LOOPING, r.loop ? AL_TRUE : AL_FALSE);
        // Panning by position: a point on a unit circle in front of the listener.
        const float pan = std::fmax(-1.f, std::fmin(1.f, r.pan));
        // Pan 0.8 gives (0.8, 0, -0.6), at distance 1.
        alSource3f(s, AL_POSITION, pan, 0.f, -std::sqrt(1.f - pan * pan));
        alSourcePlay(s);
        // The count wraps within 24 bits and skips 0, so a handle is never 0, the value for a
        // failed start. Slot 5 at generation 3 gives 3 * 256 + 5 = 773.
        generation_[slot] = (generation_[slot] + 1) & 0xFFFFFF;
        if (generation_[slot] == 0) generation_[slot] = 1;
        looping_[slot] = r.loop;
        return (generation_[slot] << 8) | static_cast<uint32_t>(slot);
    }
    void SetGain(uint32_t voice, float gain) override {
        if (int slot = SlotOf(voice); slot >= 0) alSourcef(sources_[slot], AL_GAIN, gain);
    }
    void Stop(uint32_t voice) override {
        if (int slot = SlotOf(voice); slot >= 0) {
            alSourceStop(sources_[slot]);
            looping_[slot] = false;
        }
    }

    void ReleaseSounds() override {
        StopAll();
        for (int i = 0; i < kSources; ++i) {
            alSourcei(sources_[i], AL_BUFFER, 0);
            looping_[i] = false;
        }
        for (auto& [sound, buffer] : buffers_)
            alDeleteBuffers(1, &buffer);
        buffers_.clear();
    }

  private:
    int SlotOf(uint32_t voice) const {
        // The low 8 bits are the slot and the rest the generation. Handle 773 means slot 5,
        // generation 3; once slot 5 is at generation 4 it gives -1.
        const int slot = static_cast<int>(voice & 0xFF);
        if (voice == 0 || slot >= kSources || generation_[slot] != (voice >> 8)) return -1;
        return slot;
    }
    // A source that is not playing, else the one started longest ago that is not a loop.
    int FreeSlot() {
        // The scan starts at next_ and wraps, so with next_ at 30 it visits 30, 31, 0, 1 and so
        // on.
        int oldest = -1;
        for (int k = 0; k < kSources; ++k) {
            const int i = (next_ + k) % kSources;
            ALint state = 0;
            alGetSourcei(sources_[i], AL_SOURCE_STATE, &state);
            if (state != AL_PLAYING) {
                next_ = (i + 1) % kSources;
                return i;
            }
            if (oldest < 0 && !looping_[i]) oldest = i;
        }
        // Every source is playing a loop, so the one at next_ is taken regardless.
        if (oldest < 0) oldest = next_;
        next_ = (oldest + 1) % kSources;
        return oldest;
    }
    ALuint BufferOf(const Sound& sound) {
        auto it = buffers_.find(&sound);
        if (it != buffers_.end()) return it->second;
        ALuint b = 0;
        alGenBuffers(1, &b);
        alBufferData(b, AL_FORMAT_MONO16, sound.samples.data(),
                     static_cast<ALsizei>(sound.samples.size() * sizeof(int16_t)),
                     sound.sampleRate);
        // A failed upload is cached as 0, so later plays of that sound return 0 without trying
        // again.
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &b);
            b = 0;
        }
        buffers_[&sound] = b;
        return b;
    }

    ALCdevice* device_;
    ALCcontext* context_;
    ALuint sources_[kSources] = {};
    uint32_t generation_[kSources] = {};
    bool looping_[kSources] = {};
    int next_ = 0;
    std::unordered_map<const Sound*, ALuint> buffers_;
};

}  // namespace

std::unique_ptr<AudioOutput> OpenOpenAlOutput(std::string* error) {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        if (error) *error = "no sound device could be opened";
        return nullptr;
    }
    // OpenAL Soft falls back to a device that plays nowhere; a recorded null output is
    // better than a silent real one.
    const ALCchar* which = alcGetString(device, ALC_DEVICE_SPECIFIER);
    if (which && std::string(which) == "No Output") {
        alcCloseDevice(device);
        if (error) *error = "the only sound device is OpenAL's silent one";
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    // Each failure path frees what was opened so far; on success the new object owns both device
    // and context.
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        if (error) *error = "the sound device refused a mixing context";
        return nullptr;
    }
    return std::make_unique<OpenAlOutput>(device, context);
}

}  // namespace engine::audio
