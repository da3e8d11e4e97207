/*
 * Paces a callback with a steady clock, handing it the measured time since the previous frame
 * started.
 */
#include "engine/platform/FrameLoop.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace engine {

void RunFrameLoop(int fps, std::function<bool(int frame, float dt)> frame,
                  std::function<void()> done) {
    using Clock = std::chrono::steady_clock;
    const auto frameTime =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
    auto last = Clock::now();
    for (int n = 0;; ++n) {
        const auto start = Clock::now();
        float dt = n == 0 ? 1.f / static_cast<float>(fps)
                          : std::chrono::duration<float>(start - last).count();
        dt = std::clamp(dt, 0.f, 0.1f);
        last = start;
        if (!frame(n, dt)) break;
        // The target counts from the frame's start, so its work is included: at 60 fps, 5 ms of
        // work leaves about 11.7 ms of sleep.
        std::this_thread::sleep_until(start + frameTime);
    }
    done();
}

}  // namespace engine
