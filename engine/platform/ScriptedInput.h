#pragma once

#include <string>
#include <vector>

#include "engine/base/Result.h"
#include "engine/platform/Input.h"

namespace engine {

// Timed input for headless runs: events are queued when the run's clock reaches them. Times are
// kept in double so that a recorded script of a long run still tells its frames apart.
// Text form, one event a line, '#' starts a comment:
//   0.50 down 270 480      pointer press at (270, 480), origin bottom left
//   0.60 move 270 400
//   0.90 up 270 400
//   1.00 key 1             key press (names as KeyFromName takes them); "keyup 1" releases
class ScriptedInput {
  public:
    struct Timed {
        double time;
        InputEvent event;
    };
    static Result<ScriptedInput> Parse(const std::string& text);
    static Result<ScriptedInput> Load(const std::string& file);

    void Add(double time, const InputEvent& e);
    // Queues every event whose time is <= now; call before each frame.
    void Feed(double now);
    bool finished() const { return next_ >= events_.size(); }
    const std::vector<Timed>& events() const { return events_; }

  private:
    std::vector<Timed> events_;
    size_t next_ = 0;
};

}  // namespace engine
