#include "engine/platform/Preferences.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/platform/DataFolder.h"
#include "engine/platform/Files.h"
#include "engine/base/Log.h"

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
    s.loaded = true;
    s.values = nlohmann::json::object();
    std::string path = Preferences::filePath();
    auto text = ReadFileText(path);
    if (!text) return s.values;
    auto parsed = nlohmann::json::parse(*text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        Log::Warning("preferences file \"" + path +
                     "\" is damaged; starting with empty preferences (kept as " + path +
                     ".damaged)");
        std::error_code ec;
        std::filesystem::copy_file(path, path + ".damaged",
                                   std::filesystem::copy_options::overwrite_existing, ec);
        return s.values;
    }
    s.values = std::move(parsed);
    return s.values;
}

template <class T>
T Get(const std::string& key, T fallback) {
    auto& v = Values();
    auto it = v.find(key);
    if (it == v.end()) return fallback;
    if constexpr (std::is_same_v<T, std::string>) {
        return it->is_string() ? it->template get<std::string>() : fallback;
    } else {
        return it->is_number() ? it->template get<T>() : fallback;
    }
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
    Values().erase(k);
    Save();
}

void Preferences::Save() {
    WriteFileAtomic(filePath(), Values().dump(2) + "\n");
}

void Preferences::Unload() {
    S() = PrefState{};
}

}  // namespace engine
