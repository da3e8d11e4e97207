/*
 * Turns the game's level events into analytics calls: parameters are converted to text, the level
 * is named from their "level_number", and the report is echoed to the log while debug_ is on.
 * LevelStart resets and starts a play timer that LateUpdate advances; LevelEnd stops it and adds
 * its reading before sending, so the two belong in pairs.
 */
#include "game/framework/EventScript.h"

#include "engine/base/Log.h"
#include "engine/services/Analytics.h"
#include "engine/time/Time.h"

namespace game::framework {

namespace {

enum class Send { Start, Complete, Failed, Custom };

engine::services::AnalyticsData Convert(const EventParams& p) {
    engine::services::AnalyticsData d;
    for (const auto& [k, v] : p.entries())
        d.Add(k, EventValueText(v));
    return d;
}

// Empty when no "level_number" was given; the event is still sent.
std::string LevelName(const EventParams& p) {
    const EventValue* v = p.Find("level_number");
    return v ? EventValueText(*v) : std::string();
}

void DebugLog(const std::string& message, const EventParams& p) {
    if (!EventScript::debug_) return;
    std::string line = message + "\n";
    for (const auto& [k, v] : p.entries())
        line += k + " = " + EventValueText(v) + "\n";
    engine::Log::Info(line);
}

}  // namespace

std::string EventValueText(const EventValue& value) {
    if (auto* i = std::get_if<int>(&value)) return std::to_string(*i);
    // The capital matters: LevelEnd compares a bool result with "True" to tell a win.
    if (auto* b = std::get_if<bool>(&value)) return *b ? "True" : "False";
    return std::get<std::string>(value);
}

void EventParams::Set(const std::string& key, EventValue value) {
    for (auto& [k, v] : entries_)
        if (k == key) {
            v = std::move(value);
            return;
        }
    // Appending may move the entries, which invalidates pointers that Find returned earlier.
    entries_.emplace_back(key, std::move(value));
}

const EventValue* EventParams::Find(const std::string& key) const {
    for (const auto& [k, v] : entries_)
        if (k == key) return &v;
    return nullptr;
}

void EventScript::Awake() {
    if (eventScript && eventScript.get() != this) {
        SetEnabled(false);  // a second one stays out of the way
        return;
    }
    eventScript = this;
}

void EventScript::LateUpdate() {
    // Playing time: a pause (time scale 0) adds nothing.
    if (_startCountLevelTime) _levelTime += engine::Time::deltaTime;
}

float EventScript::StartCountLevelTime(bool start) {
    // Only a start resets the time, so stopping returns the full count and leaves it readable in
    // _levelTime.
    if (start) _levelTime = 0.f;
    _startCountLevelTime = start;
    return _levelTime;
}

void EventScript::LevelStart(const EventParams& parameters) {
    engine::services::Analytics::Level(LevelName(parameters)).ProgressionStart(Convert(parameters));
    DebugLog("level_start", parameters);
    StartCountLevelTime(true);
}

void EventScript::LevelEnd(EventParams parameters) {
    float t = StartCountLevelTime(false);
    // Cut, not rounded: 12.9 is sent as 12. It is set before Find below, whose pointer an append
    // could leave dangling.
    parameters.Set("level_time", static_cast<int>(t));
    const EventValue* result = parameters.Find("result");
    std::string text = result ? EventValueText(*result) : std::string();
    auto level = engine::services::Analytics::Level(LevelName(parameters));
    // A bool true or the text "win" counts as a win; other text, or no result, is reported as a
    // failure.
    if (text == "True" || text == "win")
        level.ProgressionComplete(Convert(parameters));
    else
        level.ProgressionFailed(Convert(parameters));
    DebugLog("level_finish", parameters);
    s = text;
}

void EventScript::CustomEvent(const std::string& name, const EventParams& parameters) {
    engine::services::Analytics::Level(LevelName(parameters))
        .CustomEvent(name, Convert(parameters));
    DebugLog(name, parameters);
}

}  // namespace game::framework
