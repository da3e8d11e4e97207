#pragma once

#include <cstdint>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/base/Result.h"

namespace engine {

// Data assets by path: "Levels/Level 7" is assets/Levels/Level 7.json. The folder is
// $KEEPFALL_ASSETS, else assets/ next to the executable, else the source tree's assets/.
class Assets {
  public:
    static void SetRoot(const std::string& root);
    static const std::string& root();
    // The largest asset file read: the biggest shipped one is a few tens of kilobytes.
    static constexpr uint64_t kMaxAssetBytes = 1u << 20;
    // The JSON document at `path`, or an error naming the path and what is wrong with it
    // (missing, unreadable, larger than kMaxAssetBytes, malformed or too deep).
    static Result<nlohmann::json> LoadJson(const std::string& path);
    static bool Exists(const std::string& path);
    static std::string FilePath(const std::string& path);
    // Remembers the executable's folder for the default root.
    static void SetExecutablePath(const std::string& argv0);
};

// Reads a field of a data asset with a fallback, logging a warning naming the asset and the
// field when the value has the wrong type.
template <class T>
T JsonField(const nlohmann::json& j, const char* key, T fallback, const std::string& asset = "");

}  // namespace engine
