#pragma once

namespace engine {

enum class QualityLevel { Low = 0, High = 1 };

// The graphics quality the player chose. The renderer and the effects read it each frame, so
// a change applies at once.
//   Low:  particles only where they tell the player something (non-essential emitters emit
//         nothing); the 3D scene at resolutionScale() of the screen's pixels.
//   High: everything, at full resolution.
struct RenderQuality {
    static inline QualityLevel level = QualityLevel::High;

    static bool high() { return level == QualityLevel::High; }
    // Decoration such as dust puffs shows.
    static bool decorations() { return high(); }
    // Share of the screen's pixels the 3D scene is drawn with (the UI stays sharp).
    static float resolutionScale() { return high() ? 1.f : 0.75f; }
    static void Reset() { level = QualityLevel::High; }
};

}  // namespace engine
