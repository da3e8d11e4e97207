#pragma once

// What every bench program shares: the smoke run, and a data folder of its own.
//
// KEEPFALL_BENCH_SMOKE=1 makes a program run each of its stretches for a few frames only, so
// that the test suite can check that it runs and writes nothing outside its own folders; the
// figures come from full runs outside it.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/platform/DataFolder.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/SaveWriter.h"
#include "game/framework/SA.h"

namespace bench {

// Saves written as the game writes them, on the writer's thread; `atOnce` (a bench's
// --saves-at-once) writes them on the frame instead, to compare with.
inline void WriteSavesAsTheGame(bool atOnce = false) {
    engine::UseSaveWriter(atOnce ? engine::MakeSynchronousSaveWriter()
                                 : engine::MakeBackgroundSaveWriter());
}

inline bool Smoke() {
    const char* v = std::getenv("KEEPFALL_BENCH_SMOKE");
    return v && *v && std::string_view(v) != "0";
}

// `full`, or at most `smoke` in a smoke run.
inline int Count(int full, int smoke = 3) {
    return Smoke() ? std::min(full, smoke) : full;
}

// The calling thread's processor time in milliseconds: unlike the wall clock, it does not
// count the time the thread waited for a core, so figures hold on a busy machine.
inline double CpuMs() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// Google Benchmark's timed loops of the program, each for a moment only in a smoke run.
inline void RunTimedLoops(int argc, char** argv) {
    if (Smoke()) {
        std::string minTime = "--benchmark_min_time=0.001";
        char* args[] = {argv[0], minTime.data(), nullptr};
        int n = 2;
        benchmark::Initialize(&n, args);
    } else {
        benchmark::Initialize(&argc, argv);
    }
    benchmark::RunSpecifiedBenchmarks();
}

// A fresh, empty data folder under the system's temporary folder for a bench that starts the
// game (its saves, preferences and analytics land there, never in the player's folder),
// removed again when it goes. Making another one replaces the current one.
class ScratchData {
  public:
    explicit ScratchData(const char* name)
        : dir_(std::filesystem::temp_directory_path() /
               (std::string("keepfall-bench-") + name + "-" + std::to_string(::getpid()))) {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
        engine::DataFolder::Init(dir_.string());
        engine::Preferences::Unload();
        game::framework::SA::Reset();
    }
    ~ScratchData() {
        engine::DataFolder::Release();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    ScratchData(const ScratchData&) = delete;
    ScratchData& operator=(const ScratchData&) = delete;
    const std::filesystem::path& path() const { return dir_; }

  private:
    std::filesystem::path dir_;
};

}  // namespace bench
