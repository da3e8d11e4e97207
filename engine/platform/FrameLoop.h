#pragma once

#include <functional>

namespace engine {

// Calls `frame` once a displayed frame with the frame's number and its real time in seconds
// (the first frame gets 1/fps; later ones are clamped to 0.1 s so a stall, a dragged window
// or a breakpoint is not one huge step) until it returns false, then calls `done` once.
// Desktop: loops here at most `fps` times a second and returns after `done`. Browser: the
// page's animation frames drive it and it never returns; the caller's locals stay alive for
// the frames (the stack is kept, not unwound).
void RunFrameLoop(int fps, std::function<bool(int frame, float dt)> frame,
                  std::function<void()> done);

}  // namespace engine
