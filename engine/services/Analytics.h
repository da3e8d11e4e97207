#pragma once

#include <string>
#include <utility>
#include <vector>

namespace engine::services {

// Key-value data of one event, kept in the order the keys were added.
class AnalyticsData {
  public:
    void Add(std::string key, std::string value) {
        entries_.emplace_back(std::move(key), std::move(value));
    }
    const std::vector<std::pair<std::string, std::string>>& entries() const { return entries_; }
    // The value of `key`, or empty when absent.
    std::string Get(const std::string& key) const;
    bool Has(const std::string& key) const;

  private:
    std::vector<std::pair<std::string, std::string>> entries_;
};

enum class AnalyticsKind { ProgressionStart, ProgressionComplete, ProgressionFailed, Custom };
const char* AnalyticsKindName(AnalyticsKind kind);

struct AnalyticsEvent {
    AnalyticsKind kind = AnalyticsKind::Custom;
    std::string level;  // the level handle's name
    std::string name;   // custom events only
    AnalyticsData data;
    float time = 0.f;  // real seconds since start, when it was sent
};

// Where events go. The file log and the recorders are backends.
class AnalyticsBackend {
  public:
    virtual ~AnalyticsBackend() = default;
    virtual void Record(const AnalyticsEvent& event) = 0;
};

// The progression and custom events of one level, named by the level's number.
class AnalyticsLevel {
  public:
    explicit AnalyticsLevel(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    void ProgressionStart(const AnalyticsData& data) const;
    void ProgressionComplete(const AnalyticsData& data) const;
    void ProgressionFailed(const AnalyticsData& data) const;
    void CustomEvent(const std::string& eventName, const AnalyticsData& data) const;

  private:
    std::string name_;
};

// The analytics layer. Every event is appended as one JSON line to "analytics.jsonl" in the
// data folder (unless the file log is switched off) and handed to every live recorder.
class Analytics {
  public:
    static AnalyticsLevel Level(const std::string& name) { return AnalyticsLevel(name); }
    static void Send(AnalyticsEvent event);
    static void SetFileLog(bool on);
    // While muted, events go nowhere (a replay plays a match that was reported already).
    static void SetMuted(bool muted);
    static bool fileLog();
    static std::string filePath();
    static void AddBackend(AnalyticsBackend* backend);
    static void RemoveBackend(AnalyticsBackend* backend);
};

// Keeps every event sent while it lives; tests read `events`.
class AnalyticsRecorder : public AnalyticsBackend {
  public:
    AnalyticsRecorder() { Analytics::AddBackend(this); }
    ~AnalyticsRecorder() override { Analytics::RemoveBackend(this); }
    AnalyticsRecorder(const AnalyticsRecorder&) = delete;
    AnalyticsRecorder& operator=(const AnalyticsRecorder&) = delete;
    void Record(const AnalyticsEvent& event) override { events.push_back(event); }
    std::vector<AnalyticsEvent> events;
};

}  // namespace engine::services
