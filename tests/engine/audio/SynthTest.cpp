#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/Synth.h"

namespace {

using namespace engine::audio;

// Rising zero crossings per second between two times.
double CrossingRate(const Sound& s, float from, float to) {
    const size_t a = static_cast<size_t>(from * s.sampleRate),
                 b = static_cast<size_t>(to * s.sampleRate);
    int n = 0;
    for (size_t i = a + 1; i < b; ++i)
        n += s.samples[i - 1] < 0 && s.samples[i] >= 0;
    return n / static_cast<double>(to - from);
}

TEST(Synth, LengthEnvelopeAndPitchFollowTheParameters) {
    SynthParams p;
    p.wave = Wave::Sine;
    p.frequency = 440.f;
    p.attack = 0.1f;
    p.sustain = 0.2f;
    p.decay = 0.2f;
    p.volume = 1.f;
    Sound s = Render(p, 44100);
    EXPECT_EQ(s.samples.size(), static_cast<size_t>(0.5f * 44100));
    EXPECT_NEAR(s.seconds, 0.5f, 1e-3f);
    EXPECT_NEAR(CrossingRate(s, 0.1f, 0.3f), 440.0, 10.0);
    // Silent at the very start, full in the sustain, nearly gone at the end.
    auto peak = [&](float from, float to) {
        int m = 0;
        for (size_t i = static_cast<size_t>(from * 44100); i < static_cast<size_t>(to * 44100); ++i)
            m = std::max(m, std::abs(static_cast<int>(s.samples[i])));
        return m;
    };
    EXPECT_LT(peak(0.f, 0.002f), 2000);
    EXPECT_GT(peak(0.15f, 0.25f), 30000);
    EXPECT_LT(peak(0.49f, 0.5f), 300);

    // A slide ends near its target pitch.
    p.slideTo = 880.f;
    Sound up = Render(p, 44100);
    EXPECT_LT(CrossingRate(up, 0.f, 0.1f), 560.0);
    EXPECT_GT(CrossingRate(up, 0.4f, 0.5f), 780.0);
}

TEST(Synth, NoiseIsTheSameForTheSameSeedAndALowPassDullsIt) {
    SynthParams p;
    p.wave = Wave::Noise;
    p.frequency = 15000.f;
    p.sustain = 0.3f;
    p.volume = 0.8f;
    EXPECT_EQ(Render(p, 44100, 7).samples, Render(p, 44100, 7).samples);
    EXPECT_NE(Render(p, 44100, 7).samples, Render(p, 44100, 8).samples);
    const double bright = CrossingRate(Render(p, 44100, 7), 0.f, 0.3f);
    p.lowpass = 300.f;
    const double dull = CrossingRate(Render(p, 44100, 7), 0.f, 0.3f);
    EXPECT_LT(dull, bright / 3.0);
}

TEST(Synth, NotesAndSongs) {
    EXPECT_FLOAT_EQ(NoteFrequency("A4"), 440.f);
    EXPECT_NEAR(NoteFrequency("C4"), 261.63f, 0.01f);
    EXPECT_NEAR(NoteFrequency("F#3"), 185.00f, 0.01f);
    EXPECT_NEAR(NoteFrequency("Bb2"), 116.54f, 0.01f);
    for (const char* bad : {"", "H4", "A", "A#", "C44", "c-1"})
        EXPECT_EQ(NoteFrequency(bad), 0.f) << bad;

    // One beat of A4 then one of A5, tuned from an instrument set at A4: the loop has the
    // song's length and the pitch of each note.
    Song song;
    song.bpm = 60.f;
    song.beats = 2.f;
    Track t;
    t.instrument.wave = Wave::Sine;
    t.instrument.frequency = 440.f;
    t.instrument.decay = 0.05f;
    t.instrument.volume = 0.8f;
    t.notes = {{0.f, 1.f, 440.f}, {1.f, 1.f, 880.f}};
    song.tracks.push_back(t);
    Sound s = RenderSong(song, 22050);
    EXPECT_EQ(s.samples.size(), 2u * 22050u);
    EXPECT_NEAR(CrossingRate(s, 0.2f, 0.8f), 440.0, 10.0);
    EXPECT_NEAR(CrossingRate(s, 1.2f, 1.8f), 880.0, 10.0);

    // A note ringing past the end sounds at the start of a loop, and is cut from a phrase.
    song.tracks[0].notes = {{1.f, 1.f, 440.f}};
    song.tracks[0].instrument.decay = 0.2f;
    auto startLoudness = [](const Sound& x) {
        int m = 0;
        for (size_t i = 0; i < static_cast<size_t>(0.05f * x.sampleRate); ++i)
            m = std::max(m, std::abs(static_cast<int>(x.samples[i])));
        return m;
    };
    EXPECT_GT(startLoudness(RenderSong(song, 22050, true)), 1000);
    EXPECT_EQ(startLoudness(RenderSong(song, 22050, false)), 0);
}

}  // namespace
