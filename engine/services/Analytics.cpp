/*
 * Stamps analytics events with the time, appends them to a JSON-lines file and passes them to the
 * registered backends. The AnalyticsLevel methods fill in kind and level name and go through
 * Analytics::Send, which applies the mute and file log switches. Those switches and the backend
 * list sit in one state shared by the whole program.
 */
#include "engine/services/Analytics.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/time/Time.h"

namespace engine::services {

namespace {
struct AnalyticsState {
    bool fileLog = true;
    bool muted = false;
    bool warnedWrite = false;
    std::vector<AnalyticsBackend*> backends;
};
// Created on first use, so a backend built during static initialization can already register.
AnalyticsState& S() {
    static AnalyticsState s;
    return s;
}

void AppendLine(const AnalyticsEvent& e) {
    nlohmann::json line;
    line["event"] = AnalyticsKindName(e.kind);
    line["level"] = e.level;
    if (e.kind == AnalyticsKind::Custom) line["name"] = e.name;
    // An array of key/value pairs keeps the order of adding and repeated keys, which a JSON object
    // would not.
    nlohmann::json data = nlohmann::json::array();
    for (const auto& [k, v] : e.data.entries())
        data.push_back({{"key", k}, {"value", v}});
    line["data"] = std::move(data);
    line["time"] = e.time;
    std::string path = Analytics::filePath();
    // Appending one whole line at a time: a crash can at worst cut the last line short, and
    // readers skip a line that does not parse.
    std::ofstream out(path, std::ios::app | std::ios::binary);
    // Indent -1 keeps the event on one line, and `replace` substitutes invalid UTF-8 where dump
    // would otherwise throw.
    if (out) out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    // The flush brings a failed write to light before the stream is tested; the warning is then
    // given once per run.
    out.flush();
    if (!out && !S().warnedWrite) {
        S().warnedWrite = true;
        Log::Warning("analytics: cannot append to \"" + path + "\"; events are not kept");
    }
}
}  // namespace

// With repeated keys the first one added wins. An empty result can also be a stored empty value,
// which Has tells apart from an absent key.
std::string AnalyticsData::Get(const std::string& key) const {
    for (const auto& [k, v] : entries_)
        if (k == key) return v;
    return {};
}

bool AnalyticsData::Has(const std::string& key) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const auto& e) { return e.first == key; });
}

const char* AnalyticsKindName(AnalyticsKind kind) {
    switch (kind) {
        case AnalyticsKind::ProgressionStart:
            return "progression_start";
        case AnalyticsKind::ProgressionComplete:
            return "progression_complete";
        case AnalyticsKind::ProgressionFailed:
            return "progression_failed";
        case AnalyticsKind::Custom:
            return "custom";
    }
    // Reached only by a value outside the enum.
    return "custom";
}

void AnalyticsLevel::ProgressionStart(const AnalyticsData& data) const {
    Analytics::Send({AnalyticsKind::ProgressionStart, name_, "", data});
}
void AnalyticsLevel::ProgressionComplete(const AnalyticsData& data) const {
    Analytics::Send({AnalyticsKind::ProgressionComplete, name_, "", data});
}
void AnalyticsLevel::ProgressionFailed(const AnalyticsData& data) const {
    Analytics::Send({AnalyticsKind::ProgressionFailed, name_, "", data});
}
void AnalyticsLevel::CustomEvent(const std::string& eventName, const AnalyticsData& data) const {
    Analytics::Send({AnalyticsKind::Custom, name_, eventName, data});
}

// Taken by value so the time can be set here, replacing whatever the caller put in it. A muted
// event is dropped before both the file and the backends.
void Analytics::Send(AnalyticsEvent event) {
    if (S().muted) return;
    event.time = Time::unscaledTime;
    if (S().fileLog) AppendLine(event);
    auto backends = S().backends;  // a backend may leave while it records
    for (AnalyticsBackend* b : backends)
        b->Record(event);
}

void Analytics::SetMuted(bool muted) {
    S().muted = muted;
}

void Analytics::SetFileLog(bool on) {
    S().fileLog = on;
}
bool Analytics::fileLog() {
    return S().fileLog;
}
std::string Analytics::filePath() {
    return DataFolder::path() + "/analytics.jsonl";
}
// The pointer is not owned, and a backend added twice records each event twice; RemoveBackend
// takes out every copy.
void Analytics::AddBackend(AnalyticsBackend* backend) {
    S().backends.push_back(backend);
}
void Analytics::RemoveBackend(AnalyticsBackend* backend) {
    std::erase(S().backends, backend);
}

}  // namespace engine::services
