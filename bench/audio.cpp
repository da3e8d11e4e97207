// Sound figures: how long the synthesiser takes to render every effect and music loop of the
// shipped sound table (what a start-up with a sound device does), and how much audio that is.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "bench/support/Bench.h"
#include "engine/audio/SoundTable.h"
#include "engine/platform/Assets.h"

using Clock = std::chrono::steady_clock;

// Loads the sound table, then times repeated passes that render all cues and then all songs, and
// prints the median of each part. A table that cannot be loaded ends the run with 1, while
// problems found in parsing are only printed and the rest is still measured.
int main(int, char** argv) {
    engine::Assets::SetExecutablePath(argv[0]);
    auto doc = engine::Assets::LoadJson("settings/Sounds");
    if (!doc) {
        std::fprintf(stderr, "bench_audio: %s\n", doc.error().c_str());
        return 1;
    }
    const auto table = engine::audio::ParseSoundTable(doc.value(), "Sounds.json");
    for (const auto& p : table.problems)
        std::fprintf(stderr, "bench_audio: %s\n", p.c_str());

    std::vector<double> effectsMs, musicMs;
    double effectSeconds = 0.0, musicSeconds = 0.0;
    for (int run = 0; run < bench::Count(15, 1); ++run) {
        auto t0 = Clock::now();
        double secs = 0.0;
        // Each cue gets the same number in every run, its index plus one, so the runs repeat the
        // same calls and their times can be compared.
        for (size_t i = 0; i < table.cues.size(); ++i)
            secs += table.cues[i].Render(static_cast<uint32_t>(i + 1)).seconds;
        auto t1 = Clock::now();
        double msecs = 0.0;
        for (const auto& m : table.music)
            msecs += engine::audio::RenderSong(m.song).seconds;
        auto t2 = Clock::now();
        effectsMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        musicMs.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
        // Replaced rather than added up, so the printed length is that of one pass, however many
        // runs there are.
        effectSeconds = secs;
        musicSeconds = msecs;
    }
    // Takes a copy, so sorting leaves the caller's list in run order. With 15 values it picks
    // index 7, the middle one; the list must not be empty.
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    std::printf("effects: %zu rendered (%.2f s of sound at 44.1 kHz) in %.1f ms (median of 15)\n",
                table.cues.size(), effectSeconds, median(effectsMs));
    std::printf("music:   %zu loops (%.2f s of sound) in %.1f ms (median of 15)\n",
                table.music.size(), musicSeconds, median(musicMs));
    std::printf("start-up total: %.1f ms\n", median(effectsMs) + median(musicMs));
    return 0;
}
