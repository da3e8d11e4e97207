/*
 * Maps asset paths to files under one root folder and reads JSON documents and typed fields from
 * them. The root is chosen at the first lookup and then kept, so SetExecutablePath only matters
 * before that. LoadJson checks the path, the kind of file and its size before parsing, each with
 * its own error, while JsonField never fails and falls back to a default.
 */
#include "engine/platform/Assets.h"

#include <cstdlib>
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
struct AssetState {
    std::string root;
    std::string exeDir;
};
AssetState& S() {
    static AssetState s;
    return s;
}
}  // namespace

// Takes effect at any time; an empty string makes the next root() choose again.
void Assets::SetRoot(const std::string& r) {
    S().root = r;
}

void Assets::SetExecutablePath(const std::string& argv0) {
    std::error_code ec;
    // With an error code this does not throw; on failure the path is empty, and root() then skips
    // the folder next to the executable.
    fs::path p = fs::weakly_canonical(fs::path(argv0), ec);
    S().exeDir = p.parent_path().string();
}

const std::string& Assets::root() {
    AssetState& s = S();
    if (!s.root.empty()) return s.root;
    // A variable that is set but empty counts as unset.
    if (const char* e = std::getenv("KEEPFALL_ASSETS"); e && *e) {
        s.root = e;
    } else if (!s.exeDir.empty() && fs::is_directory(s.exeDir + "/assets")) {
        s.root = s.exeDir + "/assets";
    } else {
        s.root = KEEPFALL_SOURCE_ASSETS;
    }
    return s.root;
}

std::string Assets::FilePath(const std::string& path) {
    return root() + "/" + path + ".json";
}

bool Assets::Exists(const std::string& path) {
    if (path.find("..") != std::string::npos) return false;
    return FileExists(FilePath(path));
}

Result<nlohmann::json> Assets::LoadJson(const std::string& path) {
    using R = Result<nlohmann::json>;
    // Asset paths come from data; keep them inside the asset folder.
    if (path.empty() || path.find("..") != std::string::npos || path.front() == '/')
        return R::Fail("asset path \"" + path + "\" is not a path inside the asset folder");
    std::string file = FilePath(path);
    const PathKind kind = KindOf(file);
    if (kind == PathKind::Missing)
        return R::Fail("asset \"" + path + "\" not found (looked for " + file + ")");
    if (kind != PathKind::File)
        return R::Fail("asset \"" + path + "\" (" + file + ") is not a regular file");
    uint64_t size = 0;
    auto bytes = ReadFileBytes(file, kMaxAssetBytes, &size);
    // ReadFileBytes reports the size through the pointer, which tells a file over the limit from
    // one that cannot be read.
    if (!bytes && size > kMaxAssetBytes)
        return R::Fail("asset \"" + path + "\" (" + file + ") is " + std::to_string(size) +
                       " bytes; an asset file is at most " + std::to_string(kMaxAssetBytes));
    if (!bytes) return R::Fail("asset \"" + path + "\" (" + file + ") cannot be read");
    return ParseJson(std::string(bytes->begin(), bytes->end()),
                     "asset \"" + path + "\" (" + file + ")");
}

template <class T>
T JsonField(const nlohmann::json& j, const char* key, T fallback, const std::string& asset) {
    if (!j.is_object()) return fallback;
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    // Stays empty when the value does not fit T, so all types share the warning below. A missing
    // key returned earlier without one.
    std::optional<T> v;
    if constexpr (std::is_same_v<T, int>) {
        v = JsonToInt(*it);
    } else if constexpr (std::is_same_v<T, float>) {
        v = JsonToFloat(*it);
    } else if constexpr (std::is_same_v<T, bool>) {
        if (it->is_boolean()) v = it->template get<bool>();
    } else {
        if (it->is_string()) v = it->template get<std::string>();
    }
    if (v) return *v;
    Log::Warning("asset \"" + asset + "\": field \"" + key + "\" is " + JsonExcerpt(*it) +
                 ", not a value of its type and range; using the default");
    return fallback;
}

// The template's body is only in this file, so another T needs its own line here, and its own
// branch above unless it is a string.
template int JsonField<int>(const nlohmann::json&, const char*, int, const std::string&);
template float JsonField<float>(const nlohmann::json&, const char*, float, const std::string&);
template bool JsonField<bool>(const nlohmann::json&, const char*, bool, const std::string&);
template std::string JsonField<std::string>(const nlohmann::json&, const char*, std::string,
                                            const std::string&);

}  // namespace engine
