/*
 * Receives the browser's touch, mouse and key events through Emscripten callbacks and passes them
 * to the engine's Input. Install registers the callbacks, which unpack each event and call Touch,
 * Mouse or Key on the WebInput given as user data. Those methods also record what is held down, so
 * that a release with no recorded press is dropped and ReleaseAll can end whatever is still held.
 * Positions are scaled by the sizes last given to SetSizes, so these must follow the canvas.
 */
#include "engine/platform/web/WebInput.h"

#include <emscripten/html5.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

namespace engine {

namespace {

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* user) {
    auto* input = static_cast<WebInput*>(user);
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        // The event also lists fingers that did not change; passing those on would press a resting
        // finger again whenever another one lands.
        if (t.isChanged) input->Touch(type, t.identifier, t.targetX, t.targetY);
    }
    return EM_TRUE;  // no scrolling, zooming or copied mouse events
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* user) {
    static_cast<WebInput*>(user)->Mouse(type, e->button, e->targetX, e->targetY);
    return EM_TRUE;
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* user) {
    if (e->repeat) return EM_TRUE;
    KeyCode k = WebInput::MapKey(e->key, e->code);
    // Keys the game does not use go on to the browser (reload, developer tools).
    return static_cast<WebInput*>(user)->Key(type == EMSCRIPTEN_EVENT_KEYDOWN, k) ? EM_TRUE
                                                                                  : EM_FALSE;
}

}  // namespace

// The browser side keeps this raw pointer, so the object must stay alive at the same address while
// the callbacks are registered. Touch and mouse are heard on the selected element, keys on the
// whole window.
void WebInput::Install(const char* selector) {
    emscripten_set_touchstart_callback(selector, this, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(selector, this, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(selector, this, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(selector, this, EM_TRUE, OnTouch);
    emscripten_set_mousedown_callback(selector, this, EM_TRUE, OnMouse);
    emscripten_set_mousemove_callback(selector, this, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(selector, this, EM_TRUE, OnMouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
}

void WebInput::SetSizes(double cssW, double cssH, int drawableW, int drawableH) {
    cssW_ = std::max(cssW, 1.0);
    cssH_ = std::max(cssH, 1.0);
    drawableW_ = std::max(drawableW, 1);
    drawableH_ = std::max(drawableH, 1);
}

// On a 400 x 800 canvas with an 800 x 1600 drawable, the point (100, 200) becomes (200, 1200).
Vector2 WebInput::FromCanvas(double x, double y) const {
    const double sx = drawableW_ / cssW_, sy = drawableH_ / cssH_;
    return {static_cast<float>(x * sx), static_cast<float>(drawableH_ - y * sy)};
}

// The keys of fingerAt_ are the small ids in use, so Touch must fill and erase both maps together;
// otherwise two fingers could share an id.
int WebInput::FingerIndex(long identifier, bool add) {
    auto it = fingers_.find(identifier);
    if (it != fingers_.end()) return it->second;
    if (!add) return -1;
    int id = 0;
    while (fingerAt_.count(id))
        ++id;
    fingers_[identifier] = id;
    return id;
}

void WebInput::Touch(int type, long identifier, long x, long y) {
    using K = InputEvent::Kind;
    const bool down = type == EMSCRIPTEN_EVENT_TOUCHSTART;
    // A cancelled touch (the system's own gesture took it) ends without being a lift.
    const bool cancel = type == EMSCRIPTEN_EVENT_TOUCHCANCEL;
    const bool up = type == EMSCRIPTEN_EVENT_TOUCHEND || cancel;
    // Only a touch start may claim an id. A later move or end of a finger that ReleaseAll has
    // already cancelled gets -1 and is dropped.
    const int id = FingerIndex(identifier, down);
    if (id < 0) return;  // a finger we never saw go down
    InputEvent out;
    out.kind = down ? K::FingerDown : cancel ? K::FingerCancel : up ? K::FingerUp : K::FingerMove;
    out.fingerId = id;
    out.position = FromCanvas(static_cast<double>(x), static_cast<double>(y));
    if (up) {
        fingers_.erase(identifier);
        fingerAt_.erase(id);
    } else {
        // Kept for ReleaseAll, which has no event to take a position from.
        fingerAt_[id] = out.position;
    }
    Input::Queue(out);
}

void WebInput::Mouse(int type, int button, long x, long y) {
    using K = InputEvent::Kind;
    InputEvent out;
    out.position = FromCanvas(static_cast<double>(x), static_cast<double>(y));
    // Stored before the button checks, so even an event dropped below updates the place where
    // ReleaseAll cancels the buttons.
    mouseAt_ = out.position;
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        out.kind = K::PointerMove;
    } else {
        // The page numbers buttons left 0, middle 1, right 2; the engine left 0, right 1, middle 2.
        const int b = button == 0 ? 0 : button == 2 ? 1 : button == 1 ? 2 : -1;
        if (b < 0) return;
        const bool down = type == EMSCRIPTEN_EVENT_MOUSEDOWN;
        if (!down && !buttons_.count(b)) return;  // pressed outside the canvas
        out.kind = down ? K::PointerDown : K::PointerUp;
        out.button = b;
        if (down)
            buttons_.insert(b);
        else
            buttons_.erase(b);
    }
    Input::Queue(out);
}

// The result tells OnKey whether to keep the key from the browser. It is true for any mapped key,
// even for a release with no recorded press, which sends no KeyUp.
bool WebInput::Key(bool down, KeyCode key) {
    if (key == KeyCode::None) return false;
    if (down) {
        keys_.insert(key);
        Input::KeyDown(key);
    } else if (keys_.erase(key)) {
        Input::KeyUp(key);
    }
    return true;
}

// Ends fingers and buttons as cancels at their last known positions, and keys as ordinary key-ups.
// With the records cleared, a real release arriving afterwards finds no match and is not reported
// twice.
void WebInput::ReleaseAll() {
    for (auto& [id, at] : fingerAt_) {
        InputEvent out;
        out.kind = InputEvent::Kind::FingerCancel;
        out.fingerId = id;
        out.position = at;
        Input::Queue(out);
    }
    fingers_.clear();
    fingerAt_.clear();
    for (int b : buttons_) {
        InputEvent out;
        out.kind = InputEvent::Kind::PointerCancel;
        out.button = b;
        out.position = mouseAt_;
        Input::Queue(out);
    }
    buttons_.clear();
    for (KeyCode k : keys_)
        Input::KeyUp(k);
    keys_.clear();
}

KeyCode WebInput::MapKey(const char* key, const char* code) {
    // Keypad digits by their place (the key they print depends on Num Lock).
    if (std::strncmp(code, "Numpad", 6) == 0 && std::isdigit(static_cast<unsigned char>(code[6])) &&
        code[7] == '\0')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad0) + (code[6] - '0'));
    if (std::strcmp(code, "NumpadEnter") == 0) return KeyCode::Return;
    // A one-character name is the character the key prints. Lowering its case makes "A" and "a"
    // the same key, and the cast needs KeyCode to hold the ASCII values of letters and digits.
    if (key[0] != '\0' && key[1] == '\0') {
        const unsigned char c = static_cast<unsigned char>(std::tolower(key[0]));
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return static_cast<KeyCode>(c);
        if (c == ' ') return KeyCode::Space;
        return KeyCode::None;
    }
    // A plain "F" was already handled as a letter. "F5" gives n = 5 and so F1 + 4, while "F13"
    // fails the range check, matches no name below and ends as None.
    if (key[0] == 'F' && std::isdigit(static_cast<unsigned char>(key[1]))) {
        const int n = std::atoi(key + 1);
        if (n >= 1 && n <= 12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + n - 1);
    }
    struct Named {
        const char* name;
        KeyCode key;
    };
    static const Named kNamed[] = {
        {"Escape", KeyCode::Escape},       {"Enter", KeyCode::Return},
        {"ArrowLeft", KeyCode::LeftArrow}, {"ArrowRight", KeyCode::RightArrow},
        {"ArrowUp", KeyCode::UpArrow},     {"ArrowDown", KeyCode::DownArrow}};
    for (const Named& n : kNamed)
        if (std::strcmp(key, n.name) == 0) return n.key;
    return KeyCode::None;
}

}  // namespace engine
