#pragma once

#include <functional>
#include <string>

namespace engine {

// What a failed check does. Debug builds abort; release builds log the first failure of each
// site as an error and let the caller take its safe way out. Tests install a handler that
// fails the running test, so a missing object that must exist can never pass unnoticed.
using CheckHandler = std::function<void(const char* file, int line, const char* expression,
                                        const std::string& message)>;

// Replaces the handler until the returned value is destroyed; pass nullptr for the default.
class ScopedCheckHandler {
  public:
    explicit ScopedCheckHandler(CheckHandler handler);
    ~ScopedCheckHandler();
    ScopedCheckHandler(const ScopedCheckHandler&) = delete;
    ScopedCheckHandler& operator=(const ScopedCheckHandler&) = delete;

  private:
    CheckHandler previous_;
};

// Sets the handler for the whole process (the test runner does this once).
void SetCheckHandler(CheckHandler handler);

namespace detail {
// Reports the failure and returns false, so `KF_CHECK` reads as a condition.
bool CheckFailed(const char* file, int line, const char* expression, const std::string& message);
// An object that must exist is missing (engine::Require): reports it, then stops the program,
// in every build type, since the caller has no object to go on with.
[[noreturn]] void MissingObject(const char* name);
}  // namespace detail

}  // namespace engine

// A programmer's error that must still fail safely in release:
//     if (!KF_CHECK(castles != nullptr, "the match needs a CastlesManager")) return;
// Not for bad input from files or the player: those get a Result or a logged default.
#define KF_CHECK(condition, message) \
    (static_cast<bool>(condition)    \
         ? true                      \
         : ::engine::detail::CheckFailed(__FILE__, __LINE__, #condition, (message)))
