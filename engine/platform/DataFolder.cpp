#include "engine/platform/DataFolder.h"

#include <cstdlib>

#include "engine/platform/Files.h"
#include "engine/base/Log.h"

namespace engine {

namespace {
std::string& Current() {
    static std::string p;
    return p;
}
std::string TrimSlash(std::string p) {
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    return p;
}
}  // namespace

std::string DataFolder::Resolve(const std::string& overridePath) {
    if (!overridePath.empty()) return TrimSlash(overridePath);
    if (const char* e = std::getenv("KEEPFALL_DATA_DIR"); e && *e) return TrimSlash(e);
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return TrimSlash(x) + "/keepfall";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.local/share/keepfall";
}

void DataFolder::Init(const std::string& overridePath) {
    Current() = Resolve(overridePath);
    if (!MakeDirectories(Current()))
        Log::Error("cannot create the data folder \"" + Current() + "\"");
}

const std::string& DataFolder::path() {
    if (Current().empty()) Init();
    return Current();
}

}  // namespace engine
