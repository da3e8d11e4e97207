#pragma once

#include <functional>

namespace engine {

// The app is in the background: a hidden browser tab, a phone showing another app. While it
// is, game time stands still (the time scale is 0); on return the time scale is what it was.
// Entering or leaving twice in a row changes nothing more.
struct Background {
    static void Enter();
    static void Leave();
    static bool active();
    // Runs on every Enter, before game time stops: a browser may close a hidden tab, or a
    // phone end a background app, without another word, so what must outlast that is kept
    // then. One listener at a time; an empty one clears it.
    static void SetListener(std::function<void()> keep);
};

}  // namespace engine
