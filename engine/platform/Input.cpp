/*
 * Turns pointer, finger and key events into per-frame state that game code polls. Events collect
 * in a queue, and the polled state stays as it is until BeginFrame clears the last frame's
 * one-frame flags, takes the queue, runs the filter over it and applies the events in order.
 * Everything sits in one static InputState. One finger at a time also drives mouse button 0, so
 * code that reads only the mouse responds to touch.
 */
#include "engine/platform/Input.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <set>

namespace engine {

namespace {
constexpr int kButtons = 3;
struct InputState {
    InputState() {
        queue.reserve(64);  // a frame's events; growing it would allocate mid-match
        applying.reserve(64);
    }
    std::vector<InputEvent> queue;
    std::vector<InputEvent> applying;  // last frame's queue, kept for its storage
    // held lasts across frames; down, up and canceled stand for one frame only.
    std::array<bool, kButtons> held{}, down{}, up{}, canceled{};
    Vector2 mouse{0.f};
    std::vector<Touch> touches;
    std::set<int> keysHeld, keysDown, keysUp;
    int mouseFinger = -1;  // the finger that drives the mouse, -1 when none
    Input::FrameFilter filter;
};
InputState& S() {
    static InputState s;
    return s;
}

// Ends a press without setting up, so code that acts on a release does not fire. For a button that
// is not held nothing changes, the mouse position included.
void ApplyCancel(InputState& s, int b, Vector2 p) {
    if (b < 0 || b >= kButtons || !s.held[b]) return;
    s.mouse = p;
    s.held[b] = false;
    s.canceled[b] = true;
}

// Flags only real changes: a second press of a held button moves the mouse but sets no new down. A
// press and release within one frame leave both down and up set, with held false.
void ApplyPress(InputState& s, int b, bool pressed, Vector2 p) {
    if (b < 0 || b >= kButtons) return;
    s.mouse = p;
    if (pressed && !s.held[b]) {
        s.held[b] = true;
        s.down[b] = true;
    } else if (!pressed && s.held[b]) {
        s.held[b] = false;
        s.up[b] = true;
    }
}
}  // namespace

KeyCode KeyFromName(const std::string& raw) {
    std::string n = raw;
    std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return std::tolower(c); });
    if (n.size() == 1 && ((n[0] >= 'a' && n[0] <= 'z') || (n[0] >= '0' && n[0] <= '9')))
        return static_cast<KeyCode>(n[0]);
    if (n.size() == 7 && n.rfind("keypad", 0) == 0 && n[6] >= '0' && n[6] <= '9')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad0) + (n[6] - '0'));
    if (n.size() >= 2 && n.size() <= 3 && n[0] == 'f' &&
        std::isdigit(static_cast<unsigned char>(n[1]))) {
        // n[1] is a digit, so std::stoi has a number to read. f12 gives F1 + 11; f1x also parses
        // as 1, which is why the third character is tested afterwards.
        const int f = std::stoi(n.substr(1));
        if (f >= 1 && f <= 12 && (n.size() == 2 || std::isdigit(static_cast<unsigned char>(n[2]))))
            return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + f - 1);
    }
    static const std::map<std::string, KeyCode> named = {
        {"space", KeyCode::Space},    {"escape", KeyCode::Escape},    {"return", KeyCode::Return},
        {"left", KeyCode::LeftArrow}, {"right", KeyCode::RightArrow}, {"up", KeyCode::UpArrow},
        {"down", KeyCode::DownArrow}};
    auto it = named.find(n);
    return it == named.end() ? KeyCode::None : it->second;
}

std::string KeyName(KeyCode key) {
    const int k = static_cast<int>(key);
    if ((k >= 'a' && k <= 'z') || (k >= '0' && k <= '9'))
        return std::string(1, static_cast<char>(k));
    // Reverses the sum in KeyFromName, so both need the ten keypad codes to stay in a row.
    const int pad = k - static_cast<int>(KeyCode::Keypad0);
    if (pad >= 0 && pad <= 9) return "keypad" + std::to_string(pad);
    switch (key) {
        case KeyCode::Space:
            return "space";
        case KeyCode::Escape:
            return "escape";
        case KeyCode::Return:
            return "return";
        case KeyCode::LeftArrow:
            return "left";
        case KeyCode::RightArrow:
            return "right";
        case KeyCode::UpArrow:
            return "up";
        case KeyCode::DownArrow:
            return "down";
        default:
            return {};
    }
}

bool Input::GetMouseButtonDown(int b) {
    return b >= 0 && b < kButtons && S().down[b];
}
bool Input::GetMouseButton(int b) {
    return b >= 0 && b < kButtons && S().held[b];
}
bool Input::GetMouseButtonUp(int b) {
    return b >= 0 && b < kButtons && S().up[b];
}
bool Input::GetMouseButtonCanceled(int b) {
    return b >= 0 && b < kButtons && S().canceled[b];
}
Vector2 Input::mousePosition() {
    return S().mouse;
}
int Input::touchCount() {
    return static_cast<int>(S().touches.size());
}
Touch Input::GetTouch(int i) {
    auto& t = S().touches;
    // An index outside the list gives a default Touch, so a loop over an outdated count reads
    // nothing out of bounds.
    return i >= 0 && i < static_cast<int>(t.size()) ? t[i] : Touch{};
}
bool Input::GetKeyDown(KeyCode k) {
    return S().keysDown.count(static_cast<int>(k)) > 0;
}
bool Input::GetKey(KeyCode k) {
    return S().keysHeld.count(static_cast<int>(k)) > 0;
}
bool Input::GetKeyUp(KeyCode k) {
    return S().keysUp.count(static_cast<int>(k)) > 0;
}

void Input::SetFrameFilter(FrameFilter filter) {
    S().filter = std::move(filter);
}

const std::vector<InputEvent>& Input::queued() {
    return S().queue;
}

void Input::Queue(const InputEvent& e) {
    S().queue.push_back(e);
}
void Input::KeyDown(KeyCode k) {
    InputEvent e;
    e.kind = InputEvent::Kind::KeyDown;
    e.key = k;
    Queue(e);
}
void Input::KeyUp(KeyCode k) {
    InputEvent e;
    e.kind = InputEvent::Kind::KeyUp;
    e.key = k;
    Queue(e);
}

void Input::BeginFrame() {
    InputState& s = S();
    s.down.fill(false);
    s.up.fill(false);
    s.canceled.fill(false);
    s.keysDown.clear();
    s.keysUp.clear();
    // Touches that ended last frame leave; the others start the frame stationary.
    std::erase_if(s.touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (auto& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2(0.f);
    }
    // The swap keeps the storage of both vectors in use. Since queue is emptied before the filter
    // runs, an event queued from within the filter waits for the next frame.
    s.applying.swap(s.queue);
    s.queue.clear();
    if (s.filter) s.filter(s.applying);
    const std::vector<InputEvent>& queue = s.applying;
    for (const InputEvent& e : queue) {
        using K = InputEvent::Kind;
        switch (e.kind) {
            case K::PointerDown:
                ApplyPress(s, e.button, true, e.position);
                break;
            case K::PointerUp:
                ApplyPress(s, e.button, false, e.position);
                break;
            case K::PointerCancel:
                ApplyCancel(s, e.button, e.position);
                break;
            case K::PointerMove:
                s.mouse = e.position;
                break;
            case K::FingerDown: {
                Touch t;
                t.fingerId = e.fingerId;
                t.position = e.position;
                t.phase = TouchPhase::Began;
                s.touches.push_back(t);
                // The finger that takes the mouse also presses button 0; others landing while it
                // is down are touches only.
                if (s.mouseFinger < 0) {
                    s.mouseFinger = e.fingerId;
                    ApplyPress(s, 0, true, e.position);
                }
                break;
            }
            case K::FingerMove:
                for (auto& t : s.touches)
                    if (t.fingerId == e.fingerId && t.phase != TouchPhase::Ended) {
                        // Adds up over several moves in a frame: x going from 10 to 14 to 20 gives
                        // 4 + 6 = 10.
                        t.deltaPosition += e.position - t.position;
                        t.position = e.position;
                        // Began outlasts a move in the same frame, so a finger that lands and
                        // slides at once is still seen as new.
                        if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
                    }
                if (e.fingerId == s.mouseFinger) s.mouse = e.position;
                break;
            case K::FingerUp:
            case K::FingerCancel: {
                const bool cancel = e.kind == K::FingerCancel;
                // The finished touch stays in the list so that this frame can read its last phase;
                // the next BeginFrame removes it.
                for (auto& t : s.touches)
                    if (t.fingerId == e.fingerId) {
                        t.position = e.position;
                        t.phase = cancel ? TouchPhase::Canceled : TouchPhase::Ended;
                    }
                if (e.fingerId == s.mouseFinger) {
                    // Fingers still down do not take over the mouse; the next finger to land does.
                    s.mouseFinger = -1;
                    if (cancel)
                        ApplyCancel(s, 0, e.position);
                    else
                        ApplyPress(s, 0, false, e.position);
                }
                break;
            }
            case K::KeyDown:
                // A repeated KeyDown for a key already held adds no new press.
                if (!s.keysHeld.count(static_cast<int>(e.key)))
                    s.keysDown.insert(static_cast<int>(e.key));
                s.keysHeld.insert(static_cast<int>(e.key));
                break;
            case K::KeyUp:
                // erase returns 0 for a key that was not held, so a stray release is ignored.
                if (s.keysHeld.erase(static_cast<int>(e.key)))
                    s.keysUp.insert(static_cast<int>(e.key));
                break;
        }
    }
}

void Input::Reset() {
    // Drops the filter and the queued events along with the held state, so a filter has to be set
    // again afterwards.
    S() = InputState{};
}

}  // namespace engine
