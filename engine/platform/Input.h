#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

enum class KeyCode : int {
    None = 0,
    A = 'a',
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0 = '0',
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    Space = ' ',
    Escape = 27,
    Return = 13,
    Keypad0 = 256,
    Keypad1,
    Keypad2,
    Keypad3,
    Keypad4,
    Keypad5,
    Keypad6,
    Keypad7,
    Keypad8,
    Keypad9,
    LeftArrow = 300,
    RightArrow,
    UpArrow,
    DownArrow,
    F1 = 320,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
};

// Name of a key as scripts and settings write it ("a", "1", "keypad1", "space", "escape",
// "f11").
KeyCode KeyFromName(const std::string& name);
// The name KeyFromName takes for `key`; empty for a key scripts have no name for.
std::string KeyName(KeyCode key);

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position{0.f};       // pixels, origin at the bottom left
    Vector2 deltaPosition{0.f};  // since the last frame
    TouchPhase phase = TouchPhase::Began;
};

// One raw event from a backend (window, script, bot). Positions are pixels, origin bottom left.
struct InputEvent {
    enum class Kind {
        PointerDown,
        PointerMove,
        PointerUp,
        FingerDown,
        FingerMove,
        FingerUp,
        KeyDown,
        KeyUp,
        // The system took the press away (a gesture of its own, the page hidden): the button
        // or finger is no longer held, but it was not let go on purpose.
        PointerCancel,
        FingerCancel
    };
    Kind kind = Kind::PointerMove;
    Vector2 position{0.f};
    int button = 0;    // pointer events
    int fingerId = 0;  // finger events
    KeyCode key = KeyCode::None;
};

// Per-frame input state, fed by a backend. "Down" and "up" hold for the one frame in which the
// event was applied. The first finger on the screen also drives the mouse as button 0, so code
// that reads the primary press works the same with a mouse and a touch screen.
class Input {
  public:
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    // The press ended this frame without a release: no "up" is seen, and what the press was
    // doing (an aim) is to be dropped, not finished.
    static bool GetMouseButtonCanceled(int button);
    static Vector2 mousePosition();
    static int touchCount();
    static Touch GetTouch(int index);
    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);
    static bool GetKeyUp(KeyCode key);

    // Backend side: queue events; BeginFrame applies everything queued so far.
    static void Queue(const InputEvent& e);
    static void BeginFrame();
    static void Reset();
    // What the next BeginFrame will apply (a recorder reads it just before the frame).
    static const std::vector<InputEvent>& queued();
    // Called by BeginFrame with the events about to be applied, which it may read or replace
    // (a match's recorder reads them; a replay puts the recorded ones in place of the live
    // ones). One filter at a time; an empty function removes it.
    using FrameFilter = std::function<void(std::vector<InputEvent>& events)>;
    static void SetFrameFilter(FrameFilter filter);

    // Convenience for scripts, bots and tests (queued like backend events).
    static void PointerDown(Vector2 p) { Queue({InputEvent::Kind::PointerDown, p}); }
    static void PointerMove(Vector2 p) { Queue({InputEvent::Kind::PointerMove, p}); }
    static void PointerUp(Vector2 p) { Queue({InputEvent::Kind::PointerUp, p}); }
    static void KeyDown(KeyCode k);
    static void KeyUp(KeyCode k);
};

}  // namespace engine
