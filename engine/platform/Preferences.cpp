/*
 * Keeps the settings as one JSON object in memory, loaded at the first access and saved whole
 * after each change. The getters go through Get, which checks the stored type and falls back; the
 * setters change the object and call Save, which hands its text to the save writer. The state is
 * one static object without a lock of its own.
 */
#include "engine/platform/Preferences.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "engine/base/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/platform/SaveWriter.h"

namespace engine {

namespace {
struct PrefState {
    bool loaded = false;
    nlohmann::json values = nlohmann::json::object();
};
PrefState& S() {
    static PrefState s;
    return s;
}

nlohmann::json& Values() {
    PrefState& s = S();
    if (s.loaded) return s.values;
    // Set before the file is read, so a missing or damaged one is tried once and not at each
    // access. Unload clears it.
    s.loaded = true;
    s.values = nlohmann::json::object();
    std::string path = Preferences::filePath();
    // Read as the writer will leave it, when a write of it is still on its way.
    std::optional<std::string> text;
    if (auto unwritten = UnwrittenSave(path))
        text.emplace(unwritten->begin(), unwritten->end());
    else
        text = ReadFileText(path);
    if (!text) return s.values;
    auto parsed = ParseJson(*text, "preferences file \"" + path + "\"");
    if (!parsed || !parsed->is_object()) {
        Log::Warning(
            (parsed ? "preferences file \"" + path + "\" is not a JSON object" : parsed.error()) +
            "; starting with empty preferences (kept as " + path + ".damaged)");
        // Written and flushed like any save, so the copy is on disk before the file is replaced.
        if (DataFolder::savingEnabled() && !WriteFileAtomic(path + ".damaged", *text))
            Log::Warning("could not keep the damaged preferences as " + path + ".damaged");
        return s.values;
    }
    s.values = std::move(parsed).value();
    return s.values;
}

template <class T>
T Get(const std::string& key, T fallback) {
    auto& values = Values();
    auto it = values.find(key);
    if (it == values.end()) return fallback;
    // Stays empty when the stored kind does not fit: the string "5" asked for as an int is not
    // converted but ends in the warning below.
    std::optional<T> v;
    if constexpr (std::is_same_v<T, std::string>) {
        if (it->is_string()) v = it->template get<std::string>();
    } else if constexpr (std::is_same_v<T, int>) {
        v = JsonToInt(*it);
    } else {
        v = JsonToFloat(*it);
    }
    if (v) return *v;
    // Only the answer falls back; the stored value stays as it is until a Set replaces it.
    Log::Warning("preferences file \"" + Preferences::filePath() + "\": \"" + key + "\" is " +
                 JsonExcerpt(*it) + ", not a value of its type and range; using " +
                 nlohmann::json(fallback).dump());
    return fallback;
}
}  // namespace

std::string Preferences::filePath() {
    return DataFolder::path() + "/prefs.json";
}

int Preferences::GetInt(const std::string& k, int f) {
    return Get<int>(k, f);
}
float Preferences::GetFloat(const std::string& k, float f) {
    return Get<float>(k, f);
}
std::string Preferences::GetString(const std::string& k, const std::string& f) {
    return Get<std::string>(k, f);
}

void Preferences::SetInt(const std::string& k, int v) {
    // Adds the key when it is missing, and replaces a value of another type without complaint.
    Values()[k] = v;
    Save();
}
void Preferences::SetFloat(const std::string& k, float v) {
    Values()[k] = v;
    Save();
}
void Preferences::SetString(const std::string& k, const std::string& v) {
    Values()[k] = v;
    Save();
}
bool Preferences::HasKey(const std::string& k) {
    return Values().contains(k);
}
void Preferences::DeleteKey(const std::string& k) {
    // Erasing a key that is not there changes nothing, but the save still follows.
    Values().erase(k);
    Save();
}

void Preferences::Save() {
    // With saving off, changes live in memory only.
    if (!DataFolder::savingEnabled()) return;
    // Through the save writer, so a frame never waits for the disk.
    if (!SaveFile(filePath(), Values().dump(2) + "\n"))
        Log::Warning("the preferences were not saved; the file keeps its last values");
}

std::string Preferences::Snapshot() {
    return Values().dump();
}

bool Preferences::Restore(const std::string& snapshot) {
    // The false turns exceptions off: bad text yields a discarded value, and the current settings
    // stay untouched.
    auto parsed = nlohmann::json::parse(snapshot, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) return false;
    // Values() loads the file first if need be, so a later read cannot load it over the restored
    // values. A Set or DeleteKey made while they are in place saves them, since Save writes the
    // whole object.
    Values() = std::move(parsed);
    return true;
}

void Preferences::Unload() {
    // A save already handed to the writer is not lost by this: the next load asks the writer for
    // it before reading the file.
    S() = PrefState{};
}

}  // namespace engine
