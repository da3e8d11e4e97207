#pragma once

namespace engine {

// The app is in the background: a hidden browser tab, a phone showing another app. While it
// is, game time stands still (the time scale is 0); on return the time scale is what it was.
// Entering or leaving twice in a row changes nothing more.
struct Background {
    static void Enter();
    static void Leave();
    static bool active();
};

}  // namespace engine
