/*
 * Turns numeric sound settings into 16-bit mono samples. MixInto runs oscillator, noise, filters
 * and envelope sample by sample and adds the result to a float buffer. Render gives it a buffer
 * sized for one effect, RenderSong calls it once per note on a shared buffer, and both finish with
 * ToPcm16. The running sum may pass full level, since clamping happens only in that last step. No
 * state outlives a call, so equal settings and seeds give equal samples.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>

namespace engine::audio {

namespace {

constexpr float kTwoPi = 6.28318530718f;

// A small generator of its own: audio must never draw from the match's random numbers.
struct Noise {
    uint32_t state;
    // Xorshift can't leave zero, so a seed of 0 is swapped for a fixed nonzero one.
    explicit Noise(uint32_t seed) : state(seed ? seed : 0x9E3779B9u) {}
    float Next() {  // -1..1
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // The top 24 bits fit a float exactly; dividing by 2^23 gives 0 to just under 2.
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 23) - 1.f;
    }
};

float Envelope(const SynthParams& p, float t) {
    if (t < p.attack) return p.attack > 0.f ? t / p.attack : 1.f;
    t -= p.attack;
    if (t < p.sustain) return 1.f + p.punch * (1.f - t / p.sustain);
    t -= p.sustain;
    if (p.decay <= 0.f || t >= p.decay) return 0.f;
    const float k = 1.f - t / p.decay;
    return k * k;  // a squared fall sounds like a natural ring-out
}

// One-pole low-pass coefficient for a cutoff.
float PoleFor(float cutoff, int sampleRate) {
    // 1000 Hz at 44100 samples a second gives about 0.133, the share of the remaining gap closed
    // each sample.
    return 1.f - std::exp(-kTwoPi * cutoff / static_cast<float>(sampleRate));
}

}  // namespace

void MixInto(const SynthParams& p, int sampleRate, std::vector<float>& out, size_t offset,
             float gain, bool wrap, uint32_t seed) {
    const float sr = static_cast<float>(sampleRate);
    const float duration = p.duration();
    const size_t count = static_cast<size_t>(std::max(0.f, duration) * sr);
    if (out.empty() || count == 0) return;
    Noise noise(seed);
    // Both ends must be positive for the ratio to have a usable root. A glide from 440 to 220 Hz
    // passes about 311 Hz halfway, not 330.
    const bool slide = p.slideTo > 0.f && p.frequency > 0.f;
    // The exponential glide as one factor a sample, so no power is taken per sample.
    const float slideStep =
        slide ? std::pow(p.slideTo / p.frequency, 1.f / static_cast<float>(count)) : 1.f;
    const float lowTo = p.lowpassTo > 0.f ? p.lowpassTo : p.lowpass;
    const float highPole = p.highpass > 0.f ? PoleFor(p.highpass, sampleRate) : 0.f;
    constexpr size_t kPoleEvery = 32;  // a sliding cutoff is recomputed this often
    float lowPole = p.lowpass > 0.f ? PoleFor(p.lowpass, sampleRate) : 0.f;
    float glide = p.frequency;
    float phase = 0.f, held = noise.Next();
    float low = 0.f, highLow = 0.f;
    for (size_t i = 0; i < count; ++i, glide *= slideStep) {
        const float t = static_cast<float>(i) / sr;
        float f = glide;
        if (p.arpeggioAt > 0.f && t >= p.arpeggioAt) f *= p.arpeggioRatio;
        if (p.vibratoDepth > 0.f) f *= 1.f + p.vibratoDepth * std::sin(kTwoPi * p.vibratoRate * t);
        // The cutoff moves in a straight line, unlike the pitch; a constant one keeps the pole
        // computed before the loop.
        if (p.lowpass > 0.f && lowTo != p.lowpass && i % kPoleEvery == 0)
            lowPole = PoleFor(p.lowpass + (lowTo - p.lowpass) *
                                              (static_cast<float>(i) / static_cast<float>(count)),
                              sampleRate);
        // Phase counts periods, so pitch changes bend the wave without a jump. At 440 Hz and 44100
        // samples a second, one period takes about 100 samples.
        phase += f / sr;
        if (phase >= 1.f) {
            phase -= std::floor(phase);
            held = noise.Next();  // the pitched noise steps once a period
        }
        float s = 0.f;
        switch (p.wave) {
            case Wave::Square:
                s = phase < p.duty ? 1.f : -1.f;
                break;
            case Wave::Saw:
                s = 2.f * phase - 1.f;
                break;
            case Wave::Triangle:
                s = 4.f * std::fabs(phase - 0.5f) - 1.f;
                break;
            case Wave::Sine:
                s = std::sin(kTwoPi * phase);
                break;
            case Wave::Noise:
                s = held;
                break;
        }
        // Drawn anew each sample, so this hiss has no pitch, unlike the held value.
        if (p.noiseMix > 0.f) s = (1.f - p.noiseMix) * s + p.noiseMix * noise.Next();
        if (p.lowpass > 0.f) {
            low += lowPole * (s - low);
            s = low;
        }
        // Subtracting a low-passed copy leaves the highs.
        if (highPole > 0.f) {
            highLow += highPole * (s - highLow);
            s -= highLow;
        }
        size_t at = offset + i;
        // Later samples lie even further past the end, so the whole loop can stop.
        if (at >= out.size()) {
            if (!wrap) break;
            // A remainder, not one subtraction, because a long note may go round a short loop
            // several times.
            at %= out.size();
        }
        out[at] += s * Envelope(p, t) * p.volume * gain;
    }
}

std::vector<int16_t> ToPcm16(const std::vector<float>& mix) {
    std::vector<int16_t> pcm(mix.size());
    for (size_t i = 0; i < mix.size(); ++i)
        pcm[i] = static_cast<int16_t>(std::clamp(mix[i], -1.f, 1.f) * 32767.f);
    return pcm;
}

Sound Render(const SynthParams& p, int sampleRate, uint32_t seed) {
    std::vector<float> mix(static_cast<size_t>(std::max(0.f, p.duration()) * sampleRate), 0.f);
    MixInto(p, sampleRate, mix, 0, 1.f, false, seed);
    Sound s;
    s.samples = ToPcm16(mix);
    s.sampleRate = sampleRate;
    s.seconds = static_cast<float>(s.samples.size()) / static_cast<float>(sampleRate);
    return s;
}

Sound RenderSong(const Song& song, int sampleRate, bool loop) {
    const float beatSeconds = song.bpm > 0.f ? 60.f / song.bpm : 0.5f;
    std::vector<float> mix(static_cast<size_t>(song.seconds() * sampleRate), 0.f);
    // Each note gets the next seed, so repeated noise notes differ yet every render matches.
    uint32_t seed = 1;
    for (const Track& track : song.tracks) {
        for (const Note& n : track.notes) {
            SynthParams p = track.instrument;
            p.frequency *= n.frequency / 440.f;  // the instrument is tuned at A4
            // Scaled by the same ratio, the slide keeps its musical interval, and 0 still means no
            // slide.
            p.slideTo *= n.frequency / 440.f;
            // Attack and sustain fill the note's length and the decay rings on after it. One beat
            // at 120 bpm is 0.5 s, so an attack of 0.005 leaves 0.495.
            p.sustain = std::max(0.f, n.beats * beatSeconds - p.attack);
            const size_t at = static_cast<size_t>(n.beat * beatSeconds * sampleRate);
            MixInto(p, sampleRate, mix, at, track.gain, loop, seed++);
        }
    }
    Sound s;
    s.samples = ToPcm16(mix);
    s.sampleRate = sampleRate;
    s.seconds = static_cast<float>(s.samples.size()) / static_cast<float>(sampleRate);
    return s;
}

float NoteFrequency(const std::string& name) {
    if (name.size() < 2) return 0.f;
    static constexpr int kSemis[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    // Clearing this bit upper-cases the letter, so "a4" works too.
    const char letter = static_cast<char>(name[0] & ~0x20);
    if (letter < 'A' || letter > 'G') return 0.f;
    int semis = kSemis[letter - 'A'];
    size_t i = 1;
    if (name[i] == '#') {
        ++semis;
        ++i;
    } else if (name[i] == 'b') {
        --semis;
        ++i;
    }
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '8') return 0.f;
    const int octave = name[i] - '0';
    // Semitones from A4: "Bb2" gives -24 + 10 - 9 = -23, about 116.5 Hz.
    const int fromA4 = (octave - 4) * 12 + semis - 9;
    return 440.f * std::pow(2.f, static_cast<float>(fromA4) / 12.f);
}

}  // namespace engine::audio
