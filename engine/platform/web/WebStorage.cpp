#include "engine/platform/web/WebStorage.h"

#include <emscripten/emscripten.h>

// The storage's own words when it is the cause (it knows them best), else `reason`.
EM_JS(void, KeepfallShowSaveProblem, (const char* reason), {
    var storage = Module['keepfallStorage'];
    var why = (storage && storage.problem && storage.reason) || UTF8ToString(reason);
    var text = "Progress can't be saved in this browser right now" + (why ? ": " + why : "") + ".";
    if (Module['keepfallNotice']) Module['keepfallNotice'](text);
});

namespace engine::web {

void PersistDataFolder() {
    EM_ASM({
        if (Module['keepfallPersist']) Module['keepfallPersist']();
    });
}

void ShowSaveProblem(const std::string& why) {
    // The folder's reason without the notice's own first words.
    std::string reason = why;
    const std::string lead = "progress cannot be saved: ";
    if (reason.rfind(lead, 0) == 0) reason.erase(0, lead.size());
    KeepfallShowSaveProblem(reason.c_str());
}

std::string DataFolderProblem() {
    return emscripten_run_script_string(
        "(Module['keepfallStorage'] && Module['keepfallStorage'].problem) || ''");
}

}  // namespace engine::web
