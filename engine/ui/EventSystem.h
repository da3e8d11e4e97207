#pragma once

#include "engine/core/GameObject.h"
#include "engine/math/Math.h"

namespace engine::ui {

class UISystem;

// What a pointer handler learns about a press. The data is transient: read it during the call,
// do not keep a reference to it.
struct PointerEventData {
    int pointerId = -1;                  // -1: the mouse; 0..n: touch finger ids
    Vector2 position{0.f};               // screen pixels, origin bottom left
    Vector2 pressPosition{0.f};          // where the press began
    GameObject* pointerPress = nullptr;  // the object that received the press (may be null)
    GameObject* pointerCurrentRaycast = nullptr;  // top-most raycast target under the pointer
};

// Implemented by components (alongside Component) that react to pointers. Events go to the
// top-most raycast target under the pointer, or to its nearest ancestor with an active,
// enabled handler of that kind. A click needs the press and the release on the same handler.
struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& e) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& e) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& e) = 0;
};

// Game-side questions about the UI, answered by the world's UISystem (false without one).
struct EventSystem {
    static UISystem* current();
    // True when the pointer (-1 the mouse, else a touch finger id) is over a raycast target
    // of an active canvas. The game asks it before treating a press as aim input.
    static bool IsPointerOverGameObject(int pointerId = -1);
    // True from the frame a press began over the UI through the frame it ends.
    static bool PressStartedOnUI(int pointerId = -1);
    // True when any press began over the UI this frame.
    static bool pressStartedOnUIThisFrame();
};

}  // namespace engine::ui
