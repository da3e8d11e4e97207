#pragma once

#include <map>
#include <set>

#include "engine/platform/Input.h"

namespace engine {

// Turns the page's touch, mouse and key events (emscripten's HTML5 API) into engine
// InputEvents. Positions become drawable pixels with the origin at the bottom left.
class WebInput {
  public:
    // Listens on the canvas (`selector`, e.g. "#canvas") and for keys on the whole page.
    void Install(const char* selector);
    // The canvas size in CSS pixels and its drawable size in pixels.
    void SetSizes(double cssW, double cssH, int drawableW, int drawableH);
    // Lets go of every held finger, button and key, as when the page is hidden mid-drag:
    // the browser may never send their ends. Fingers and buttons are cancelled (no lift, no
    // click), keys released.
    void ReleaseAll();
    static KeyCode MapKey(const char* key, const char* code);

    // Event entry points for the HTML5 callbacks.
    void Touch(int eventType, long identifier, long x, long y);
    void Mouse(int eventType, int button, long x, long y);
    bool Key(bool down, KeyCode key);

  private:
    Vector2 FromCanvas(double x, double y) const;
    int FingerIndex(long identifier, bool add);
    double cssW_ = 1, cssH_ = 1;
    int drawableW_ = 1, drawableH_ = 1;
    std::map<long, int> fingers_;      // browser touch id -> small id, lowest free first
    std::map<int, Vector2> fingerAt_;  // small id -> last position
    std::set<int> buttons_;            // mouse buttons held
    Vector2 mouseAt_{0.f};
    std::set<KeyCode> keys_;  // keys held
};

}  // namespace engine
