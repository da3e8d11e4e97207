#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioOutput.h"
#include "engine/audio/SoundTable.h"
#include "engine/core/System.h"
#include "engine/math/Math.h"

namespace engine::audio {

class NullOutput;

// The command line's choices for sound; worlds made after Configure follow them.
struct AudioConfig {
    bool openDevice = false;  // try the sound device (the window does; headless runs do not)
    bool muted = false;       // --mute: nothing plays, whatever the settings say
    std::string logFile;      // --audio-log: one line per cue played
};

// The player's levels (the settings panel).
struct AudioMix {
    bool effectsOn = true;
    float effectsVolume = 1.f;  // 0..1
    bool musicOn = true;
    float musicVolume = 1.f;
};

// The cue player: plays named cues of the sound table through the output with voice limits,
// pans them by screen x and lowers them with distance from the camera, loops the music and
// dips it under stingers. Runs in real time, so a paused match still plays the UI's sounds.
// It never draws from the match's random numbers.
class AudioSystem : public System {
  public:
    static void Configure(const AudioConfig& config);
    static const AudioConfig& config();

    // Opens the device when the configuration asks for it, falling back (with one log line)
    // to the recording null output.
    AudioSystem();
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The audio system of the current world, or null.
    static AudioSystem* current();

    // Takes the sound table; sounds are rendered on first use, or all at once by RenderAll.
    void SetTable(SoundTable table);
    const SoundTable& table() const { return table_; }
    // Renders every effect and music loop now (start-up, so the first hit does not stall).
    // Returns the number of sounds rendered.
    int RenderAll();

    // Plays `cue`; `at` (world position) pans it and sets its level by distance, null plays
    // it centred at full level; `pitchScale` raises or lowers it (a rising run of coins).
    // False when it did not start (unknown, muted, too far, over its limit).
    bool Play(std::string_view cue, const Vector3* at = nullptr, float gainScale = 1.f,
              float pitchScale = 1.f);
    // Loops the named music in place of the current one; the same name again changes nothing.
    void PlayMusic(std::string_view name);
    void StopMusic();
    const std::string& music() const { return musicName_; }
    // The music's level now (it fades in and dips under stingers).
    float musicLevel() const { return musicVoice_ ? musicNow_ : 0.f; }

    // While set, cues start nothing (a replay re-simulated to a point out of sight).
    bool silenced = false;

    void SetMix(const AudioMix& mix);
    const AudioMix& mix() const { return mix_; }

    AudioOutput* output() { return output_.get(); }
    // The output when it is the recording null output, else null (tests read it).
    NullOutput* recorder();
    // How many voices of `cue` sound now (by their lengths).
    int Voices(std::string_view cue) const;

    void AfterUpdate(float dt) override;
    void OnQuit() override;

  private:
    struct Voice {
        uint32_t handle = 0;
        float end = 0.f;
        float gain = 0.f;
    };
    struct CueState {
        std::array<Voice, 16> voices{};
        float lastPlayed = -1e9f;
    };
    int IndexOf(std::string_view cue) const;
    const Sound& SoundOf(size_t cue);
    const Sound& MusicSound(size_t music);
    float EffectsLevel() const;
    float MusicLevel() const;
    void StartMusic();
    void WriteLog(std::string_view cue, float gain);
    float Jitter();

    std::unique_ptr<AudioOutput> output_;
    NullOutput* recorder_ = nullptr;
    SoundTable table_;
    std::vector<size_t> byName_;  // cue indices sorted by name
    std::vector<Sound> sounds_;
    std::vector<bool> rendered_;
    std::vector<Sound> musicSounds_;
    std::vector<bool> musicRendered_;
    std::vector<CueState> states_;
    std::vector<std::string> unknown_;  // cues already reported missing
    AudioMix mix_;
    std::string musicName_;
    uint32_t musicVoice_ = 0;
    float musicNow_ = 0.f;  // the music's current level, fading toward its target
    float duckUntil_ = -1.f;
    uint32_t jitter_ = 0x2545F491u;
    std::FILE* log_ = nullptr;
};

// What game code calls: the current world's audio system, if it has one.
bool PlayCue(std::string_view cue, float gainScale = 1.f, float pitchScale = 1.f);
bool PlayCueAt(std::string_view cue, const Vector3& at, float gainScale = 1.f);
void PlayMusic(std::string_view name);
void StopMusic();

}  // namespace engine::audio
