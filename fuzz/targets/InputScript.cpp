#include <cmath>
#include <string>

#include "engine/platform/ScriptedInput.h"
#include "fuzz/Targets.h"

namespace fuzz {

int InputScript(const uint8_t* data, size_t size) {
    auto script =
        engine::ScriptedInput::Parse(std::string(reinterpret_cast<const char*>(data), size));
    if (!script) return 0;
    // What the parser accepts is in time order, at finite non-negative times.
    double last = 0.0;  // the events keep their times as doubles
    for (const auto& e : script->events()) {
        if (!std::isfinite(e.time) || e.time < last) __builtin_trap();
        last = e.time;
    }
    return 0;
}

}  // namespace fuzz
