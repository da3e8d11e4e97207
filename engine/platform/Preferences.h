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
    // Every value as JSON text, and the values put back from such a text, in memory only (a
    // replay plays with the preferences its match had and gives the player's back after).
    static std::string Snapshot();
    static bool Restore(const std::string& snapshot);
};

}  // namespace engine
