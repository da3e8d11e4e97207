#pragma once

#include <optional>
#include <string_view>

namespace engine {

// The graphics quality the player chooses; the renderer and the effects read it each frame,
// so a change applies at once. High draws the shadow map of the scene's light and the
// shader's extra looks (rim light on figures, mortar edges and fresh faces on bricks), and
// every particle. Low draws the same scene flat-lit without them, and particles only where
// they tell the player something (non-essential emitters emit nothing), for slow devices.
// Sky, distance haze and scenery are drawn on both.
enum class Quality { Low, High };

struct RenderQuality {
    static inline Quality current = Quality::High;
    // Set by --quality: the player's saved choice then does not replace it.
    static inline bool pinned = false;
    // The player's choice, unless the command line pinned one.
    static void Choose(Quality q) {
        if (!pinned) current = q;
    }
    static bool high() { return current == Quality::High; }
    // Decoration such as dust puffs shows.
    static bool decorations() { return high(); }
    // Share of the screen's width and height the 3D scene is drawn at with this quality, then
    // stretched over the screen (the UI is drawn after at full size and stays sharp).
    static float resolutionScale() { return high() ? 1.f : 0.75f; }
    static void Reset() {
        current = Quality::High;
        pinned = false;
    }
};

// "low" or "high"; nothing for any other text.
inline std::optional<Quality> ParseQuality(std::string_view text) {
    if (text == "low") return Quality::Low;
    if (text == "high") return Quality::High;
    return std::nullopt;
}

}  // namespace engine
