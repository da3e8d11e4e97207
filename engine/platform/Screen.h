#pragma once

#include "engine/math/Math.h"

namespace engine {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;  // origin bottom left
    bool Contains(Vector2 p) const {
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
};

// The drawable area in pixels. The window backend keeps it current; headless runs use the
// default portrait size. The safe area is the whole screen unless an inset is set (to try
// notched layouts on a desktop).
struct Screen {
    static inline int width = 540;
    static inline int height = 960;
    static inline Rect safeAreaInset{0, 0, 0, 0};  // left, bottom, right, top insets in pixels
    // Whether the window has the focus; a click elsewhere clears it (the game pauses).
    static inline bool hasFocus = true;
    // Asked-for full screen; a desktop window (canFullScreen) follows it at its next events.
    static inline bool fullScreen = false;
    static inline bool canFullScreen = false;
    static Rect safeArea() {
        return {safeAreaInset.x, safeAreaInset.y, width - safeAreaInset.x - safeAreaInset.width,
                height - safeAreaInset.y - safeAreaInset.height};
    }
    static void Reset() {
        width = 540;
        height = 960;
        safeAreaInset = {};
        hasFocus = true;
        fullScreen = false;
        canFullScreen = false;
    }
};

}  // namespace engine
