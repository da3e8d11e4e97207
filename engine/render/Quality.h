#pragma once

#include <optional>
#include <string>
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
    // What a player who has not chosen gets on this device: high, but low where the platform
    // knows the device for one that cannot afford it (a phone's browser).
    static inline Quality deviceDefault = Quality::High;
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
        deviceDefault = Quality::High;
    }
};

// "low" or "high"; nothing for any other text.
inline std::optional<Quality> ParseQuality(std::string_view text) {
    if (text == "low") return Quality::Low;
    if (text == "high") return Quality::High;
    return std::nullopt;
}

// Passes of a frame that a profiling run may leave out, to see what each costs on a device
// (the web page's ?skip=shadows,opaque,...). Nothing is left out unless asked.
enum RenderPass : unsigned {
    kPassShadows = 1,     // the shadow map's depth pass
    kPassOpaque = 2,      // the opaque scene
    kPassSky = 4,         // the sky behind it
    kPassSeeThrough = 8,  // ribbons and transparent surfaces
    kPassStretch = 16,    // the reduced scene stretched over the screen
    kPassOverlay = 32,    // the UI
};

struct RenderPasses {
    static inline unsigned skipped = 0;
    static bool drawn(RenderPass p) { return (skipped & p) == 0; }
};

// The passes named in a comma-separated list ("shadows,sky"); an empty list is none. An
// unknown name leaves `skipped` alone and says which in `error`.
bool ParseRenderPasses(std::string_view list, unsigned* skipped, std::string* error);

}  // namespace engine
