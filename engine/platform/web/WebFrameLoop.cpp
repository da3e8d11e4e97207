#include <emscripten.h>

#include <algorithm>

#include "engine/platform/Background.h"
#include "engine/platform/FrameLoop.h"

namespace engine {

namespace {
struct Loop {
    std::function<bool(int, float)> frame;
    std::function<void()> done;
    int fps = 60;
    int count = 0;
    double last = 0;
};

void Step(void* arg) {
    auto* loop = static_cast<Loop*>(arg);
    const double now = emscripten_get_now();  // milliseconds
    // A hidden page runs no frames: most browsers give it none anyway, and one that still does
    // (a page drawn offscreen) would let the game see a world whose time stands still.
    if (Background::active()) {
        loop->last = now;
        return;
    }
    float dt = loop->count == 0 ? 1.f / static_cast<float>(loop->fps)
                                : static_cast<float>((now - loop->last) / 1000.0);
    dt = std::clamp(dt, 0.f, 0.1f);
    loop->last = now;
    const bool more = loop->frame(loop->count++, dt);
    // The page learns when the first frame is drawn (it drops its loading text; benches time it).
    if (loop->count == 1)
        EM_ASM({
            if (Module['onFirstFrame']) Module['onFirstFrame']();
        });
    if (more) return;
    emscripten_cancel_main_loop();
    loop->done();
}
}  // namespace

void RunFrameLoop(int fps, std::function<bool(int frame, float dt)> frame,
                  std::function<void()> done) {
    // Lives as long as the page; the browser calls Step on every animation frame.
    auto* loop = new Loop{std::move(frame), std::move(done), std::max(fps, 1)};
    emscripten_set_main_loop_arg(Step, loop, 0, 1);
}

}  // namespace engine
