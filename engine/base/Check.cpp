/*
 * Sends failed checks to one process-wide handler, or to DefaultHandler while none is set.
 * SetCheckHandler and ScopedCheckHandler write the same slot, so nested scopes must end in reverse
 * order to restore the right one. MissingObject aborts even when the handler returns.
 */
#include "engine/base/Check.h"

#include <cstdlib>
#include <set>
#include <utility>

#include "engine/base/Log.h"

namespace engine {

namespace {
// Built on first use, so a check that fails during static initialisation still finds it.
CheckHandler& Handler() {
    static CheckHandler handler;
    return handler;
}

void DefaultHandler(const char* file, int line, const char* expression,
                    const std::string& message) {
    const std::string text = "check failed: " + message + " (" + expression + " at " + file + ":" +
                             std::to_string(line) + ")";
#ifndef NDEBUG
    Log::Error(text);
    std::abort();
#else
    // One line per site: a check inside a per-frame routine must not flood the log.
    static std::set<std::pair<std::string, int> > reported;
    // Keyed by file and line alone: a later failure at the same site stays silent even with a
    // different message.
    if (reported.insert({file, line}).second) Log::Error(text);
#endif
}
}  // namespace

void SetCheckHandler(CheckHandler handler) {
    Handler() = std::move(handler);
}

ScopedCheckHandler::ScopedCheckHandler(CheckHandler handler) : previous_(std::move(Handler())) {
    Handler() = std::move(handler);
}

ScopedCheckHandler::~ScopedCheckHandler() {
    Handler() = std::move(previous_);
}

namespace detail {
bool CheckFailed(const char* file, int line, const char* expression, const std::string& message) {
    if (Handler())
        Handler()(file, line, expression, message);
    else
        DefaultHandler(file, line, expression, message);
    return false;
}

void MissingObject(const char* name) {
    const std::string message = std::string("the scene has no ") + name;
    Log::Error(message);
    CheckFailed(__FILE__, __LINE__, name, message);
    std::abort();
}
}  // namespace detail

}  // namespace engine
