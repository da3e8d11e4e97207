#pragma once

#include <functional>

namespace engine::services {

// The social network layer: initialisation and app activation at start-up. The local
// implementation initialises at once and counts activations; a device build can put a real
// SDK behind the same calls.
class Social {
  public:
    static bool IsInitialized();
    // Initialises and then calls `onDone` with whether it worked.
    static void Init(std::function<void(bool ok)> onDone);
    // Reports that the app came to the foreground; refused (and logged) before initialisation.
    static bool ActivateApp();
    static int activationCount();
    // Makes the next Init fail (to exercise a start-up whose SDK is unavailable).
    static void FailNextInit(bool fail);
    // Back to the state of a fresh start.
    static void Reset();
};

}  // namespace engine::services
