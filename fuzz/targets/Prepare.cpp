#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/base/Log.h"
#include "engine/platform/DataFolder.h"
#include "fuzz/Targets.h"

namespace fuzz {

void Prepare() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::Log::SetConsole(false);
    const char* tmp = std::getenv("TMPDIR");
    std::string dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/keepfall-fuzz-" +
                      std::to_string(static_cast<long>(
                          std::hash<std::string>{}(std::filesystem::current_path().string())));
    engine::DataFolder::Init(dir);
    // Damaged-file copies and saves would cost a flush per input; the targets only read.
    engine::DataFolder::DisableSaving("fuzzing");
}

}  // namespace fuzz
