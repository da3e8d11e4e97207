/*
 * Turns the events queued in Input into lines of script text and writes them to a file. Open
 * creates the file, Capture reads the queue before Input::BeginFrame applies it, and Close reports
 * whether the writing went through. Capture rewrites the primary finger as the pointer and leaves
 * the wording to Format, which keeps no state.
 */
#include "engine/platform/InputRecorder.h"

#include <cerrno>
#include <cstring>

namespace engine {

Result<InputRecorder> InputRecorder::Open(const std::string& file) {
    InputRecorder r;
    r.path_ = file;
    r.file_.reset(std::fopen(file.c_str(), "w"));
    if (!r.file_)
        return Result<InputRecorder>::Fail("cannot write the input record \"" + file +
                                           "\": " + std::strerror(errno));
    std::fputs("# recorded input: time (s) event x y, pixels from the bottom left\n",
               r.file_.get());
    return r;
}

std::optional<std::string> InputRecorder::Format(double time, const InputEvent& e) {
    using K = InputEvent::Kind;
    char line[96];
    switch (e.kind) {
        case K::PointerDown:
        case K::PointerMove:
        case K::PointerUp: {
            // A move counts whatever its button field holds, since it only carries a position; a
            // press or release of button 1 gives nothing.
            if (e.button != 0 && e.kind != K::PointerMove) return std::nullopt;
            const char* verb = e.kind == K::PointerDown ? "down"
                               : e.kind == K::PointerUp ? "up"
                                                        : "move";
            // Nine significant digits bring a float pixel position back exactly.
            std::snprintf(line, sizeof line, "%.6f %s %.9g %.9g", time, verb, e.position.x,
                          e.position.y);
            // A press at 320, 48.5 and time 1.5 reads "1.500000 down 320 48.5".
            return line;
        }
        case K::KeyDown:
        case K::KeyUp: {
            std::string name = KeyName(e.key);
            if (name.empty()) return std::nullopt;
            std::snprintf(line, sizeof line, "%.6f %s %s", time,
                          e.kind == K::KeyDown ? "key" : "keyup", name.c_str());
            return line;
        }
        default:
            return std::nullopt;
    }
}

void InputRecorder::Capture(double now) {
    if (!file_) return;
    using K = InputEvent::Kind;
    // Taken by value: the rewrite of a finger as the pointer must not alter the queue that is
    // still to be applied.
    for (InputEvent e : Input::queued()) {
        // A script has no word for a press the system took away; the next press starts anew.
        if (e.kind == K::FingerCancel) {
            if (e.fingerId == primaryFinger_) primaryFinger_ = -1;
            continue;
        }
        if (e.kind == K::FingerDown || e.kind == K::FingerMove || e.kind == K::FingerUp) {
            // The first finger down drives the pointer, as Input applies it.
            if (e.kind == K::FingerDown && primaryFinger_ < 0) primaryFinger_ = e.fingerId;
            // With fingers 3 and 5 put down in that order, only 3 is written. Once 3 lifts, moves
            // of 5 are still skipped, and the next finger to go down becomes the pointer.
            if (e.fingerId != primaryFinger_) continue;
            if (e.kind == K::FingerUp) primaryFinger_ = -1;
            e.kind = e.kind == K::FingerDown ? K::PointerDown
                     : e.kind == K::FingerUp ? K::PointerUp
                                             : K::PointerMove;
            e.button = 0;
        }
        if (auto line = Format(now, e)) {
            std::fputs(line->c_str(), file_.get());
            std::fputc('\n', file_.get());
            ++recorded_;
        }
    }
}

bool InputRecorder::Close() {
    // A second call finds no file and repeats the first result.
    if (!file_) return error_.empty();
    const bool failed = std::ferror(file_.get()) != 0;
    // fclose writes out what is still buffered, so a full disk may show only here; release() keeps
    // the deleter from closing the file again.
    const bool closed = std::fclose(file_.release()) == 0;
    if (failed || !closed) error_ = "writing the input record \"" + path_ + "\" failed";
    return error_.empty();
}

}  // namespace engine
