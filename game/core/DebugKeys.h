#pragma once

namespace game {

// The desktop shortcuts that change a match (units sent for either side, a win bonus more): a
// developer's aid, on in debug builds and with --debug-keys, never in a player's release game.
struct DebugKeys {
#ifdef NDEBUG
    static constexpr bool kBuildDefault = false;
#else
    static constexpr bool kBuildDefault = true;
#endif
    static inline bool enabled = kBuildDefault;
};

}  // namespace game
