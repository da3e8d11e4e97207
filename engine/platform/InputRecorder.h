#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "engine/base/Result.h"
#include "engine/platform/Input.h"

namespace engine {

// Writes the pointer and key events a run applies in the text form ScriptedInput reads, so a
// seeded run can be played again from its script. A finger is written as the pointer it drives;
// other fingers and pointer buttons other than the first have no form in a script and are left
// out.
class InputRecorder {
  public:
    // Fails with a message naming the file when it cannot be written.
    static Result<InputRecorder> Open(const std::string& file);

    // Records what Input holds queued for the frame that is about to run, at script time `now`
    // (the time a ScriptedInput fed before that frame is given).
    void Capture(double now);
    // Flushes and closes the file; false (with the reason in error()) when writing failed.
    [[nodiscard]] bool Close();

    int recorded() const { return recorded_; }
    const std::string& error() const { return error_; }

    // One script line for `e` at `time`, without the line end; nothing for an event a script
    // cannot express.
    static std::optional<std::string> Format(double time, const InputEvent& e);

  private:
    struct CloseFile {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::string path_;
    std::unique_ptr<std::FILE, CloseFile> file_;
    int recorded_ = 0;
    int primaryFinger_ = -1;  // the finger written as the pointer, -1 when none is down
    std::string error_;
};

}  // namespace engine
