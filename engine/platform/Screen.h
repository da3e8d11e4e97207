#pragma once

#include <algorithm>
#include <cmath>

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
    // The window's drawable in pixels (0: not known, taken as width x height). It differs from
    // width x height only while a replay shows a match on the screen the match was played on:
    // the frame is drawn at that size and shown scaled to fit the window, centred, black round
    // it.
    static inline int windowWidth = 0;
    static inline int windowHeight = 0;
    static bool letterboxed() {
        return windowWidth > 0 && windowHeight > 0 &&
               (windowWidth != width || windowHeight != height);
    }
    // Where the frame lies in the window: whole pixels, origin bottom left.
    static Rect shown() {
        if (!letterboxed()) return {0, 0, static_cast<float>(width), static_cast<float>(height)};
        const float ww = static_cast<float>(windowWidth), wh = static_cast<float>(windowHeight);
        const float w = static_cast<float>(width > 0 ? width : 1);
        const float h = static_cast<float>(height > 0 ? height : 1);
        const float scale = std::min(ww / w, wh / h);
        const float sw = std::max(1.f, std::round(w * scale));
        const float sh = std::max(1.f, std::round(h * scale));
        return {std::floor((ww - sw) * 0.5f), std::floor((wh - sh) * 0.5f), sw, sh};
    }
    // A point of the window (pixels, origin bottom left) as the point of the frame shown there.
    static Vector2 FromWindow(Vector2 p) {
        if (!letterboxed()) return p;
        const Rect r = shown();
        return {(p.x - r.x) * static_cast<float>(width) / r.width,
                (p.y - r.y) * static_cast<float>(height) / r.height};
    }
    static Rect safeArea() {
        return {safeAreaInset.x, safeAreaInset.y, width - safeAreaInset.x - safeAreaInset.width,
                height - safeAreaInset.y - safeAreaInset.height};
    }
    static void Reset() {
        width = 540;
        height = 960;
        windowWidth = windowHeight = 0;
        safeAreaInset = {};
        hasFocus = true;
        fullScreen = false;
        canFullScreen = false;
    }
};

}  // namespace engine
