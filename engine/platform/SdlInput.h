#pragma once

#include <cstdint>
#include <map>

#include "engine/platform/Input.h"

union SDL_Event;

namespace engine {

// Turns SDL input events into engine InputEvents (SDL stays inside engine/platform).
// Positions become drawable pixels with the origin at the bottom left.
class SdlInput {
  public:
    // Window size in points and drawable size in pixels (they differ on high-density screens).
    void SetSizes(int windowW, int windowH, int drawableW, int drawableH);
    // Queues the input an event carries; false when it carries none.
    bool Handle(const SDL_Event& e);
    static KeyCode MapKey(int32_t sdlKeycode);

  private:
    Vector2 FromWindow(float x, float y) const;
    int FingerIndex(int64_t sdlFinger, bool add);
    int windowW_ = 1, windowH_ = 1, drawableW_ = 1, drawableH_ = 1;
    std::map<int64_t, int> fingers_;  // SDL finger id -> small id, lowest free first
};

}  // namespace engine
