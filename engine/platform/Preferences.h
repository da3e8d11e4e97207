#pragma once

#include <string>

namespace engine {

// Key-value store of small settings, kept in "prefs.json" in the data folder. Every Set writes
// the file (temp file, then rename), so nothing is lost on a crash. A damaged file is logged and
// read as empty; it is kept aside as "prefs.json.damaged" rather than overwritten silently.
class Preferences {
  public:
    static int GetInt(const std::string& key, int fallback = 0);
    static float GetFloat(const std::string& key, float fallback = 0.f);
    static std::string GetString(const std::string& key, const std::string& fallback = "");
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void Save();
    // Forgets what is in memory so the next read loads the file again (a restart, in tests).
    static void Unload();
    static std::string filePath();
};

}  // namespace engine
