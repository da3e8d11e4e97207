#include "engine/platform/web/WebStorage.h"

#include <emscripten/emscripten.h>

namespace engine::web {

void PersistDataFolder() {
    EM_ASM({
        if (Module['keepfallPersist']) Module['keepfallPersist']();
    });
}

std::string DataFolderProblem() {
    return emscripten_run_script_string(
        "(Module['keepfallStorage'] && Module['keepfallStorage'].problem) || ''");
}

}  // namespace engine::web
