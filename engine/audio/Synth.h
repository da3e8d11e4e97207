#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine::audio {

// The waveform of the oscillator.
enum class Wave { Square, Saw, Triangle, Sine, Noise };

// One sound effect as numbers: an oscillator with a pitch slide and vibrato, optional noise,
// an attack / sustain / decay envelope and two one-pole filters. Every effect of the game is a
// row of these in the sound table; nothing recorded is shipped.
struct SynthParams {
    Wave wave = Wave::Square;
    float duty = 0.5f;          // square: share of each period spent high
    float attack = 0.005f;      // seconds from silence to full
    float sustain = 0.05f;      // seconds held at full
    float decay = 0.2f;         // seconds from full to silence
    float punch = 0.f;          // extra level at the start of the sustain, fading over it
    float frequency = 440.f;    // Hz at the start
    float slideTo = 0.f;        // Hz at the end (exponential glide); 0 keeps the pitch
    float vibratoDepth = 0.f;   // share of the frequency
    float vibratoRate = 0.f;    // Hz
    float arpeggioAt = 0.f;     // seconds after which the pitch jumps; 0: never
    float arpeggioRatio = 1.f;  // the jump, as a frequency ratio
    float noiseMix = 0.f;       // share of noise blended into a tonal wave
    float lowpass = 0.f;        // cutoff in Hz at the start; 0: no low-pass
    float lowpassTo = 0.f;      // cutoff at the end; 0 keeps the start cutoff
    float highpass = 0.f;       // cutoff in Hz; 0: no high-pass
    float volume = 0.5f;        // peak level, 0..1

    float duration() const { return attack + sustain + decay; }
};

// Mixes the sound of `p` into `out` (added, times `gain`), starting at sample `offset`; samples
// past the end wrap to the start when `wrap` (a seamless music loop), else are dropped. `seed`
// drives the noise, so a render is the same every time.
void MixInto(const SynthParams& p, int sampleRate, std::vector<float>& out, size_t offset,
             float gain, bool wrap, uint32_t seed);

// A finished sound: 16-bit mono samples.
struct Sound {
    std::vector<int16_t> samples;
    int sampleRate = 44100;
    float seconds = 0.f;
};

// Renders one effect.
Sound Render(const SynthParams& p, int sampleRate = 44100, uint32_t seed = 1);

// A music loop as note data: tracks of notes played by the synthesiser on a beat grid.
struct Note {
    float beat = 0.f;       // start, in beats from the loop's start
    float beats = 1.f;      // length
    float frequency = 0.f;  // Hz
};
struct Track {
    SynthParams instrument;  // its frequency and lengths are set per note
    float gain = 1.f;
    std::vector<Note> notes;
};
struct Song {
    float bpm = 120.f;
    float beats = 16.f;  // loop length
    std::vector<Track> tracks;
    float seconds() const { return beats * 60.f / bpm; }
};

// Renders one pass of the song; with `loop`, notes that ring past the end sound at its start
// (a seamless loop), else they are cut.
Sound RenderSong(const Song& song, int sampleRate = 44100, bool loop = true);

// "A4" = 440 Hz, "C#3", "Bb2"; 0 when the name is not a note.
float NoteFrequency(const std::string& name);

// Samples (floats, about -1..1) to 16 bits, clipping softly.
std::vector<int16_t> ToPcm16(const std::vector<float>& mix);

}  // namespace engine::audio
