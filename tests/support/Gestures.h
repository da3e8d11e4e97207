#pragma once

#include <algorithm>
#include <vector>

#include "engine/platform/Input.h"
#include "engine/platform/ScriptedInput.h"

// A person's thumb as timed pointer events, laid out on a screen of a given size: a press, a
// straight drag at a steady pace and a lift, alone or repeated at a rhythm. Points are shares of
// the screen (origin bottom left, as input scripts have them), so one gesture reads the same at
// every size; the events go into a ScriptedInput that plays them. Nothing here knows the game,
// so tests and tools alike can play what a person would.
namespace gestures {

struct Drag {
    float pressX = 0.5f;   // share of the width
    float pressY = 0.3f;   // share of the height from the bottom
    float up = 0.38f;      // how far the thumb moves up, share of the height
    float right = 0.f;     // and sideways, share of the height (the drag scale's measure)
    float seconds = 0.4f;  // press to lift
};

struct Screen {
    int width = 540, height = 960;
};

// One drag pressed at `start`: a move every `frame` seconds along the stroke, the lift at its
// end (where the last move left the thumb).
inline void AddDrag(engine::ScriptedInput& out, const Drag& d, double start, Screen s,
                    double frame = 1.0 / 60.0) {
    const float w = static_cast<float>(s.width), h = static_cast<float>(s.height);
    auto at = [&](float k) {
        return engine::Vector2(std::clamp(d.pressX * w + k * d.right * h, 0.f, w - 1.f),
                               std::clamp(d.pressY * h + k * d.up * h, 0.f, h - 1.f));
    };
    auto event = [](engine::InputEvent::Kind kind, engine::Vector2 p) {
        engine::InputEvent e;
        e.kind = kind;
        e.position = p;
        return e;
    };
    out.Add(start, event(engine::InputEvent::Kind::PointerDown, at(0.f)));
    const int steps = std::max(1, static_cast<int>(d.seconds / frame));
    for (int i = 1; i <= steps; ++i)
        out.Add(start + i * frame,
                event(engine::InputEvent::Kind::PointerMove, at(static_cast<float>(i) / steps)));
    out.Add(start + d.seconds + frame, event(engine::InputEvent::Kind::PointerUp, at(1.f)));
}

// The same drag every `period` seconds from `start` until `until` (the last press before it).
// Returns how many drags were laid out.
inline int AddRhythm(engine::ScriptedInput& out, const Drag& d, double period, double start,
                     double until, Screen s) {
    int n = 0;
    for (double t = start; t < until; t += period, ++n)
        AddDrag(out, d, t, s);
    return n;
}

}  // namespace gestures
