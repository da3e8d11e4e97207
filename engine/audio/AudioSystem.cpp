/*
 * Turns named cues and music into output voices. A cue is looked up in the table, checked against
 * its repeat interval, given gain and pan from the mix and camera, fitted into its voice slots and
 * handed to the output, which answers with a handle. Voice lifetimes are tracked by computed end
 * times, not by asking the output. Until SetTable has run, every cue is unknown. AfterUpdate then
 * moves the single music voice toward its level.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/NullOutput.h"
#include "engine/audio/OpenAlOutput.h"
#include "engine/base/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"

namespace engine::audio {

namespace {

// One object for all worlds. The level methods read muted from it on each call, while openDevice
// and logFile are read just in the constructor, so changing those leaves existing systems as they
// are.
AudioConfig& Config() {
    static AudioConfig c;
    return c;
}

constexpr float kMusicFade = 2.f;  // music level change per second
constexpr float kMaxPan = 0.8f;    // never hard left or right: both ears keep hearing a hit

}  // namespace

void AudioSystem::Configure(const AudioConfig& config) {
    Config() = config;
}

const AudioConfig& AudioSystem::config() {
    return Config();
}

AudioSystem::AudioSystem() {
    if (Config().openDevice) {
        std::string why;
        output_ = OpenOpenAlOutput(&why);
        // Said once per run: tests and matches make many worlds.
        static bool told = false;
        if (!output_ && !told) {
            told = true;
            Log::Info("sound: " + why + "; playing silently (cues are still recorded)");
        }
    }
    if (!output_) {
        auto null = std::make_unique<NullOutput>();
        recorder_ = null.get();
        output_ = std::move(null);
    }
    if (!Config().logFile.empty()) {
        log_ = std::fopen(Config().logFile.c_str(), "w");
        if (!log_) Log::Error("sound: cannot write the audio log \"" + Config().logFile + "\"");
    }
}

AudioSystem::~AudioSystem() {
    if (log_) std::fclose(log_);
}

AudioSystem* AudioSystem::current() {
    World* w = World::current();
    return w ? w->GetSystem<AudioSystem>() : nullptr;
}

NullOutput* AudioSystem::recorder() {
    return recorder_;
}

void AudioSystem::SetTable(SoundTable table) {
    // The order matters: OpenAlOutput keys its buffers by the address of a Sound, and the assigns
    // below can put different sounds at the same addresses. StopMusic also clears the name, so
    // music needs a new PlayMusic afterwards.
    StopMusic();
    output_->ReleaseSounds();  // its buffers belong to the sounds about to go
    table_ = std::move(table);
    sounds_.assign(table_.cues.size(), Sound{});
    rendered_.assign(table_.cues.size(), false);
    musicSounds_.assign(table_.music.size(), Sound{});
    musicRendered_.assign(table_.music.size(), false);
    states_.assign(table_.cues.size(), CueState{});
    byName_.resize(table_.cues.size());
    for (size_t i = 0; i < byName_.size(); ++i)
        byName_[i] = i;
    // IndexOf does a binary search over this order, so it must be rebuilt whenever the cues
    // change.
    std::sort(byName_.begin(), byName_.end(),
              [this](size_t a, size_t b) { return table_.cues[a].name < table_.cues[b].name; });
}

int AudioSystem::RenderAll() {
    int n = 0;
    for (size_t i = 0; i < sounds_.size(); ++i, ++n)
        SoundOf(i);
    for (size_t i = 0; i < musicSounds_.size(); ++i, ++n)
        MusicSound(i);
    return n;
}

int AudioSystem::IndexOf(std::string_view cue) const {
    auto it = std::lower_bound(byName_.begin(), byName_.end(), cue, [this](size_t i, auto name) {
        return std::string_view(table_.cues[i].name) < name;
    });
    // The search stops at the first name not below cue, which may be another one: with "coin" and
    // "hit" in the table, "door" lands on "hit" and gives -1.
    if (it == byName_.end() || table_.cues[*it].name != cue) return -1;
    return static_cast<int>(*it);
}

const Sound& AudioSystem::SoundOf(size_t cue) {
    if (!rendered_[cue]) {
        rendered_[cue] = true;
        // Seeding by index gives the same sound on every run of the same table; a cue inserted
        // earlier in the table shifts the seed.
        sounds_[cue] = table_.cues[cue].Render(static_cast<uint32_t>(cue + 1));
    }
    return sounds_[cue];
}

const Sound& AudioSystem::MusicSound(size_t music) {
    if (!musicRendered_[music]) {
        musicRendered_[music] = true;
        musicSounds_[music] = RenderSong(table_.music[music].song);
    }
    return musicSounds_[music];
}

float AudioSystem::EffectsLevel() const {
    if (Config().muted || !mix_.effectsOn) return 0.f;
    return std::clamp(mix_.effectsVolume, 0.f, 1.f);
}

float AudioSystem::MusicLevel() const {
    if (Config().muted || !mix_.musicOn) return 0.f;
    return std::clamp(mix_.musicVolume, 0.f, 1.f);
}

float AudioSystem::Jitter() {
    // A xorshift step, which would stay at zero if the state ever were zero. The top 24 bits
    // divided by 2^23 give 0 up to just under 2, so the result lies in -1 to just under 1.
    jitter_ ^= jitter_ << 13;
    jitter_ ^= jitter_ >> 17;
    jitter_ ^= jitter_ << 5;
    return static_cast<float>(jitter_ >> 8) / static_cast<float>(1u << 23) - 1.f;
}

int AudioSystem::Voices(std::string_view cue) const {
    const int i = IndexOf(cue);
    if (i < 0) return 0;
    const CueState& s = states_[static_cast<size_t>(i)];
    const CueDef& def = table_.cues[static_cast<size_t>(i)];
    int n = 0;
    for (int v = 0; v < def.maxVoices; ++v)
        n += s.voices[static_cast<size_t>(v)].end > Time::unscaledTime;
    return n;
}

bool AudioSystem::Play(std::string_view cue, const Vector3* at, float gainScale, float pitchScale) {
    if (silenced) return false;
    const int index = IndexOf(cue);
    if (index < 0) {
        if (std::find(unknown_.begin(), unknown_.end(), cue) == unknown_.end()) {
            unknown_.emplace_back(cue);
            Log::Warning("sound: no cue \"" + std::string(cue) + "\" in the sound table");
        }
        return false;
    }
    const size_t i = static_cast<size_t>(index);
    const CueDef& def = table_.cues[i];
    CueState& state = states_[i];
    const float now = Time::unscaledTime;
    if (def.minInterval > 0.f && now - state.lastPlayed < def.minInterval) return false;

    float gain = def.gain * std::max(0.f, gainScale) * EffectsLevel();
    float pan = 0.f;
    if (at) {
        if (const Camera* cam = Camera::main()) {
            const Vector3 v = cam->WorldToViewportPoint(*at);
            // Viewport x 0.5 is the centre and gives 0; x 0.75 gives 0.5 * 0.8 = 0.4. A point
            // behind the camera stays centred.
            if (v.z > 0.f) pan = std::clamp(2.f * v.x - 1.f, -1.f, 1.f) * kMaxPan;
            const float d = glm::length(*at - cam->transform().position());
            const float ref = table_.referenceDistance;
            // With ref 10, rolloff 1 and d 30 the gain is multiplied by 10 / (10 + 20), a third.
            // Up to ref it is unchanged.
            if (d > ref) gain *= ref / (ref + table_.rolloff * (d - ref));
        }
    }
    if (gain <= 1e-4f) return false;  // muted or too far to hear

    // The voice limit: a free slot, else the quietest voice if the new one is louder.
    Voice* slot = nullptr;
    for (int v = 0; v < def.maxVoices; ++v) {
        Voice& voice = state.voices[static_cast<size_t>(v)];
        if (voice.end <= now) {
            slot = &voice;
            break;
        }
        if (!slot || voice.gain < slot->gain) slot = &voice;
    }
    // No slot was free, so slot is the quietest voice. A tie keeps the old voice, and a stolen one
    // is stopped before its handle is overwritten.
    if (slot->end > now) {
        if (slot->gain >= gain) return false;
        output_->Stop(slot->handle);
    }
    // The floor of 0.1 keeps pitch above zero for the division below, as the parser limits
    // pitchJitter to 0.5.
    const float pitch = std::max(0.1f, pitchScale) * (1.f + def.pitchJitter * Jitter());
    const Sound* sound = output_->needsSamples() ? &SoundOf(i) : nullptr;
    const uint32_t handle = output_->Play({def.name, sound, gain, pan, pitch, false});
    // A failed start leaves lastPlayed alone, so it does not hold back the next try. The end time
    // allows for pitch: 0.6 s at pitch 1.5 ends after 0.4 s.
    if (handle == 0) return false;
    *slot = {handle, now + def.seconds() / pitch, gain};
    state.lastPlayed = now;
    if (def.ducksMusic) duckUntil_ = std::max(duckUntil_, now + def.seconds());
    WriteLog(def.name, gain);
    return true;
}

void AudioSystem::PlayMusic(std::string_view name) {
    if (name == musicName_) return;
    StopMusic();
    // The name is kept even when it is unknown, so repeating the request returns early and warns
    // once.
    musicName_ = std::string(name);
    if (!table_.FindMusic(musicName_)) {
        Log::Warning("sound: no music \"" + musicName_ + "\" in the sound table");
        return;
    }
    StartMusic();
}

void AudioSystem::StartMusic() {
    // These checks let SetMix call this freely: it does nothing while music plays, none is chosen
    // or the level is zero.
    if (musicVoice_ || musicName_.empty() || MusicLevel() <= 0.f) return;
    for (size_t m = 0; m < table_.music.size(); ++m) {
        if (table_.music[m].name != musicName_) continue;
        const Sound* sound = output_->needsSamples() ? &MusicSound(m) : nullptr;
        musicNow_ = 0.f;  // fades in
        musicVoice_ = output_->Play({table_.music[m].name, sound, 0.f, 0.f, 1.f, true});
        WriteLog(table_.music[m].name, table_.music[m].gain * MusicLevel());
        return;
    }
}

void AudioSystem::StopMusic() {
    if (musicVoice_) output_->Stop(musicVoice_);
    musicVoice_ = 0;
    musicName_.clear();
}

void AudioSystem::SetMix(const AudioMix& mix) {
    mix_ = mix;
    // Unlike StopMusic this keeps musicName_, so raising the level later restarts the same music
    // from a fade.
    if (MusicLevel() <= 0.f && musicVoice_) {
        output_->Stop(musicVoice_);
        musicVoice_ = 0;
    } else {
        StartMusic();
    }
}

void AudioSystem::AfterUpdate(float) {
    if (!musicVoice_) return;
    const MusicDef* def = table_.FindMusic(musicName_);
    float target = def ? def->gain * MusicLevel() : 0.f;
    if (Time::unscaledTime < duckUntil_) target *= table_.duckLevel;
    // The level moves by at most 2 per second and is clamped so it cannot overshoot: at 60 updates
    // a second a step is about 0.033, and 0 to 0.5 takes 0.25 s. Ducking goes through the same
    // ramp.
    const float step = kMusicFade * Time::unscaledDeltaTime;
    const float before = musicNow_;
    musicNow_ = musicNow_ < target ? std::min(target, musicNow_ + step)
                                   : std::max(target, musicNow_ - step);
    if (musicNow_ != before) output_->SetGain(musicVoice_, musicNow_);
}

void AudioSystem::OnQuit() {
    StopMusic();
    if (log_) std::fflush(log_);
}

void AudioSystem::WriteLog(std::string_view cue, float gain) {
    if (!log_) return;
    std::fprintf(log_, "%.3f %.*s %.3f\n", static_cast<double>(Time::unscaledTime),
                 static_cast<int>(cue.size()), cue.data(), static_cast<double>(gain));
}

bool PlayCue(std::string_view cue, float gainScale, float pitchScale) {
    AudioSystem* a = AudioSystem::current();
    return a && a->Play(cue, nullptr, gainScale, pitchScale);
}

bool PlayCueAt(std::string_view cue, const Vector3& at, float gainScale) {
    AudioSystem* a = AudioSystem::current();
    return a && a->Play(cue, &at, gainScale);
}

void PlayMusic(std::string_view name) {
    if (AudioSystem* a = AudioSystem::current()) a->PlayMusic(name);
}

void StopMusic() {
    if (AudioSystem* a = AudioSystem::current()) a->StopMusic();
}

}  // namespace engine::audio
