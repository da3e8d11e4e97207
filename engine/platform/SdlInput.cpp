/*
 * Translates SDL mouse, touch and key events into engine events and puts them on the Input queue.
 * Handle picks the kind from the SDL type, fills in position, button, finger or key, and returns
 * false without queuing when the event is of no use here. Mouse positions arrive in window points
 * and go through FromWindow, while finger positions arrive as fractions of the window and need
 * only the drawable size. Both depend on the sizes last given to SetSizes.
 */
#include "engine/platform/SdlInput.h"

#include <SDL.h>

namespace engine {

// Sizes are held at 1 or more because FromWindow divides by the window's.
void SdlInput::SetSizes(int windowW, int windowH, int drawableW, int drawableH) {
    windowW_ = std::max(windowW, 1);
    windowH_ = std::max(windowH, 1);
    drawableW_ = std::max(drawableW, 1);
    drawableH_ = std::max(drawableH, 1);
}

// In a 540 x 960 window with a 1080 x 1920 drawable, the point (270, 240) is scaled by 2 and
// flipped to (540, 1440).
Vector2 SdlInput::FromWindow(float x, float y) const {
    float sx = static_cast<float>(drawableW_) / windowW_;
    float sy = static_cast<float>(drawableH_) / windowH_;
    return {x * sx, static_cast<float>(drawableH_) - y * sy};
}

// Gives a new finger the lowest id not in use: with 0 and 2 held, the next one gets 1. Without
// add, an unknown finger gives -1.
int SdlInput::FingerIndex(int64_t sdlFinger, bool add) {
    auto it = fingers_.find(sdlFinger);
    if (it != fingers_.end()) return it->second;
    if (!add) return -1;
    int id = 0;
    // The map is ordered by SDL id, not by small id, so each clash raises id and starts the scan
    // again. The loop ends after a full pass without a clash.
    for (bool taken = true; taken;) {
        taken = false;
        for (auto& [k, v] : fingers_)
            if (v == id) {
                taken = true;
                ++id;
                break;
            }
    }
    fingers_[sdlFinger] = id;
    return id;
}

// Letters and digits are cast straight across, so KeyCode must use the same values for them as SDL
// does.
KeyCode SdlInput::MapKey(int32_t k) {
    if ((k >= SDLK_a && k <= SDLK_z) || (k >= SDLK_0 && k <= SDLK_9))
        return static_cast<KeyCode>(k);
    // SDL numbers the keypad 1 to 9 and then 0, so keypad 0 cannot join this range and has its own
    // case below.
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad1) + (k - SDLK_KP_1));
    if (k >= SDLK_F1 && k <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_KP_0:
            return KeyCode::Keypad0;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        default:
            return KeyCode::None;
    }
}

bool SdlInput::Handle(const SDL_Event& e) {
    using K = InputEvent::Kind;
    InputEvent out;
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Touches also arrive as fingers; SDL's mouse copy of them would press twice.
            if (e.button.which == SDL_TOUCH_MOUSEID) return false;
            int b = e.button.button == SDL_BUTTON_LEFT     ? 0
                    : e.button.button == SDL_BUTTON_RIGHT  ? 1
                    : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                           : -1;
            if (b < 0) return false;
            out.kind = e.type == SDL_MOUSEBUTTONDOWN ? K::PointerDown : K::PointerUp;
            out.button = b;
            out.position =
                FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            break;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
            out.kind = K::PointerMove;
            out.position =
                FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            int id = FingerIndex(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (id < 0) return false;  // a finger we never saw go down
            out.kind = e.type == SDL_FINGERDOWN ? K::FingerDown
                       : e.type == SDL_FINGERUP ? K::FingerUp
                                                : K::FingerMove;
            out.fingerId = id;
            out.position = {e.tfinger.x * static_cast<float>(drawableW_),
                            (1.f - e.tfinger.y) * static_cast<float>(drawableH_)};
            // Erased only once out holds the id, so the lift still carries it and the next finger
            // down can reuse it.
            if (e.type == SDL_FINGERUP) fingers_.erase(e.tfinger.fingerId);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.repeat) return false;
            out.key = MapKey(e.key.keysym.sym);
            if (out.key == KeyCode::None) return false;
            out.kind = e.type == SDL_KEYDOWN ? K::KeyDown : K::KeyUp;
            break;
        }
        default:
            return false;
    }
    Input::Queue(out);
    return true;
}

}  // namespace engine
