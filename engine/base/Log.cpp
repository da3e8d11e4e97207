/*
 * Passes each message to the console and then to the registered sinks, all under one lock that
 * also guards the settings. The level threshold applies to the console only; sinks receive
 * everything. LogCapture is a sink that registers itself for its own lifetime.
 */
#include "engine/base/Log.h"

#include <cstdio>
#include <map>
#include <mutex>

namespace engine {

namespace {
// The save writer logs from its own thread: one line at a time, console and sinks alike.
std::recursive_mutex gLogLock;
struct LogState {
    std::map<int, Log::Sink> sinks;
    int nextId = 1;
    bool console = true;
    LogLevel minConsole = LogLevel::Info;
};
LogState& State() {
    static LogState s;
    return s;
}
}  // namespace

void Log::Info(const std::string& m) {
    Write(LogLevel::Info, m);
}
void Log::Warning(const std::string& m) {
    Write(LogLevel::Warning, m);
}
void Log::Error(const std::string& m) {
    Write(LogLevel::Error, m);
}

void Log::Write(LogLevel level, const std::string& message) {
    // The lock is recursive, so a sink may log or change the sinks from inside its call without
    // deadlocking.
    std::lock_guard lock(gLogLock);
    LogState& s = State();
    if (s.console && level >= s.minConsole) {
        static const char* kNames[] = {"info", "warning", "error"};
        std::fprintf(stderr, "[%s] %s\n", kNames[static_cast<int>(level)], message.c_str());
    }
    // Copy so that a sink may remove itself.
    auto sinks = s.sinks;
    // Works on the copy, so a sink removed during this round can still get the current message.
    for (auto& [id, sink] : sinks)
        sink(level, message);
}

int Log::AddSink(Sink sink) {
    std::lock_guard lock(gLogLock);
    LogState& s = State();
    // Ids count up and aren't handed out again after a removal, so an old id can't remove a newer
    // sink.
    int id = s.nextId++;
    s.sinks[id] = std::move(sink);
    return id;
}

void Log::RemoveSink(int id) {
    std::lock_guard lock(gLogLock);
    State().sinks.erase(id);
}
void Log::SetConsole(bool on) {
    std::lock_guard lock(gLogLock);
    State().console = on;
}
void Log::SetMinimumConsoleLevel(LogLevel level) {
    std::lock_guard lock(gLogLock);
    State().minConsole = level;
}

LogCapture::LogCapture() {
    // The sink holds this object's address, so the destructor must unregister it.
    id_ = Log::AddSink([this](LogLevel l, const std::string& m) { lines.push_back({l, m}); });
}

LogCapture::~LogCapture() {
    Log::RemoveSink(id_);
}

bool LogCapture::Contains(const std::string& text) const {
    return Count(text) > 0;
}

// Counts matching lines, not occurrences: a line holding the text twice adds one.
int LogCapture::Count(const std::string& text) const {
    int n = 0;
    for (auto& l : lines)
        if (l.message.find(text) != std::string::npos) ++n;
    return n;
}

}  // namespace engine
