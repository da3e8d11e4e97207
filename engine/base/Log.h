#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

// One log for the whole program. Messages go to every sink; the console sink is on by default.
class Log {
  public:
    using Sink = std::function<void(LogLevel, const std::string&)>;

    static void Info(const std::string& message);
    static void Warning(const std::string& message);
    static void Error(const std::string& message);
    static void Write(LogLevel level, const std::string& message);

    // Returns an id for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    static void SetConsole(bool on);
    static void SetMinimumConsoleLevel(LogLevel level);
};

// Records every message while it lives; tests read `lines`.
class LogCapture {
  public:
    struct Line {
        LogLevel level;
        std::string message;
    };
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    bool Contains(const std::string& text) const;
    int Count(const std::string& text) const;
    std::vector<Line> lines;

  private:
    int id_;
};

}  // namespace engine
