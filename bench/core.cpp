// Cost of the frame loop itself: objects with an Update each, and routines.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/support/Bench.h"
#include "engine/base/Log.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

// Times three costs of the frame loop, each with 10000 items: updating components, starting
// routines and resuming them. Setup stays outside the timed part, and each benchmark divides its
// time by iterations times items, so the figure is the cost of one item.
class Ticker : public Component {
  public:
    int ticks = 0;

  protected:
    void Update() override { ++ticks; }
};

// Its routine never finishes by itself, so every routine started stays waiting and is there to be
// resumed in the next frame.
class Waiter : public Component {
  public:
    Routine Loop() {
        for (;;)
            co_await NextFrame{};
    }
};

void BM_EmptyFrame10kObjects(benchmark::State& state) {
    World world;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i)
        world.Create("o")->AddComponent<Ticker>();
    // One frame before timing, so that work done only in the objects' first frame is not measured.
    world.Frame(1.f / 60.f);
    for (auto _ : state)
        world.Frame(1.f / 60.f);
    // The rate is items per second, and inverting it gives seconds per item: 100 iterations of
    // 10000 objects in 0.05 s give 5e-8, or 50 ns.
    state.counters["ns_per_object"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EmptyFrame10kObjects)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_StartRoutines(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::unique_ptr<World> world;
    for (auto _ : state) {
        // Each iteration needs a world without routines, or those of earlier iterations would pile
        // up. Clearing and building it is kept off the clock. The reset comes first so that the
        // old world is gone before the new one is constructed; assignment alone would have both
        // alive for a moment.
        state.PauseTiming();
        world.reset();
        world = std::make_unique<World>();
        Waiter* w = world->Create("w")->AddComponent<Waiter>();
        state.ResumeTiming();
        for (int i = 0; i < n; ++i)
            w->StartRoutine(w->Loop());
    }
    world.reset();
    state.counters["ns_per_routine"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StartRoutines)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_ResumeRoutines(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    World world;
    Waiter* w = world.Create("w")->AddComponent<Waiter>();
    for (int i = 0; i < n; ++i)
        w->StartRoutine(w->Loop());
    // Takes the routines through their first frame untimed, so the loop below measures only
    // repeated resumes.
    world.Frame(1.f / 60.f);
    for (auto _ : state)
        world.Frame(1.f / 60.f);
    state.counters["ns_per_routine"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ResumeRoutines)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // Set before the benchmarks run, so that messages below a warning do not mix with the results.
    Log::SetMinimumConsoleLevel(LogLevel::Warning);
    bench::RunTimedLoops(argc, argv);
    return 0;
}
