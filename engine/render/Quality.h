#pragma once

#include <optional>
#include <string_view>

namespace engine {

// The graphics quality the player chooses. High draws the shadow map of the scene's light and
// the shader's extra looks (rim light on figures, mortar edges and fresh faces on bricks);
// Low draws the same scene flat-lit without them, for slow devices. Sky, distance haze and
// scenery are drawn on both.
enum class Quality { Low, High };

struct RenderQuality {
    static inline Quality current = Quality::High;
    static bool high() { return current == Quality::High; }
};

// "low" or "high"; nothing for any other text.
inline std::optional<Quality> ParseQuality(std::string_view text) {
    if (text == "low") return Quality::Low;
    if (text == "high") return Quality::High;
    return std::nullopt;
}

}  // namespace engine
