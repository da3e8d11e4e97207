#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game::framework {

// Counts the loader's open load operations and runs `loadEnd` when the count returns to zero;
// holds the class-wide load progress that the game scene's match controller waits for. On its
// first frame it starts the direct or background load and initialises the social layer.
class LoadScript : public engine::Component {
  public:
    static inline engine::Ref<LoadScript> loadScript;
    static inline float loadProgress = 0.f;  // 0..1
    static inline int32_t _loadOperation = 0;

    // Run, in order, each time the count of open operations falls to zero or below.
    std::vector<std::function<void()>> loadEnd;

    // One more open operation when `add`, one fewer otherwise (`debug` names it for readers).
    static void AddLoadOperation(bool add, const std::string& debug = "");
    static float GetLoadProgress() { return loadProgress; }
    // Back to the state of a fresh start (tests).
    static void Reset();

  protected:
    void Awake() override;
    void Start() override;
};

}  // namespace game::framework
