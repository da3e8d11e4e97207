#include "engine/platform/web/WebStorage.h"

#include <emscripten/emscripten.h>

namespace engine::web {

void PersistDataFolder() {
    EM_ASM({
        if (Module['keepfallPersist']) Module['keepfallPersist']();
    });
}

}  // namespace engine::web
