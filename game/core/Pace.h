#pragma once

namespace game {

// How many frames of the fixed frame time a shown frame of a match steps. A faster pace plays
// the same match sooner; scaled time (pauses, the tutorial's slow motion) keeps its meaning.
struct MatchPace {
    static constexpr const char* kPreference = "DoubleSpeed";
    static inline bool doubled = false;    // the HUD's 2x, held as a preference
    static inline bool automatic = false;  // nothing but units walking (AutoPace)
    static int Steps() { return doubled || automatic ? 2 : 1; }
};

}  // namespace game
