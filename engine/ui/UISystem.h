#pragma once

#include <deque>
#include <map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/System.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {
class World;
}

namespace engine::ui {

class Canvas;
class Text;

// Keeps the world's canvases, turns pointer input into UI events (EarlyUpdate, after
// Input::BeginFrame) and draws every canvas into one overlay, in sorting order. Hand it to
// the renderer as its overlay source.
class UISystem : public System, public OverlaySource {
  public:
    // Adopts the canvases already enabled in `world` (when added after the scene was built).
    explicit UISystem(World* world = nullptr);
    // Leaves the renderer's overlay list (if it joined) so no frame draws a dead system.
    ~UISystem() override;

    void EarlyUpdate() override;
    void OnSceneUnloaded() override;
    // All root canvases, lowest sortingOrder first.
    void BuildOverlay(DrawList2D& out, int screenWidth, int screenHeight) override;

    // Top-most raycast target under a screen point, or null.
    GameObject* Raycast(Vector2 screenPoint) const;
    // Every raycast target under the point, top-most first.
    std::vector<GameObject*> RaycastAll(Vector2 screenPoint) const;

    // What a person meets on the screen now, for checks of touch targets and legibility:
    // every object a press reaches a handler on, with the bounding box (screen pixels) of
    // the hit areas that lead to it, and every text drawn with its box and its em in screen
    // pixels.
    struct PressTarget {
        const GameObject* handler;
        Rect rect;
    };
    struct ShownText {
        const GameObject* owner;
        const Text* text;
        Rect rect;
        float pixels;
    };
    void Census(std::vector<PressTarget>& targets, std::vector<ShownText>& texts) const;

    bool IsPointerOverGameObject(int pointerId = -1) const;
    bool PressStartedOnUI(int pointerId = -1) const;
    bool pressStartedOnUIThisFrame() const { return pressStartedOnUIThisFrame_; }

    // Root canvases that draw, in draw order, into `out` (cleared first).
    void SortCanvases(std::vector<Canvas*>& out) const;
    void Register(Canvas* canvas);
    void Unregister(Canvas* canvas);

  private:
    struct Pointer {
        bool pressed = false;
        bool startedOnUI = false;
        bool emulated = false;  // the mouse driven by the first finger: the finger sends events
        Vector2 position{0.f}, pressPosition{0.f};
        Ref<GameObject> pressHit, pressTarget;
    };
    void Press(int id, Pointer& p, Vector2 pos);
    void Release(int id, Pointer& p, Vector2 pos, bool canceled);
    template <class F>
    void Walk(Vector2 screen, F&& visit) const;

    std::vector<Canvas*> canvases_;
    // Sorted canvases of each walk in progress (a visit may start another walk), kept between
    // frames so a walk allocates nothing.
    mutable std::deque<std::vector<Canvas*>> walkCanvases_;  // deque: references stay valid
    mutable size_t walkDepth_ = 0;
    std::map<int, Pointer> pointers_;
    bool pressStartedOnUIThisFrame_ = false;
};

}  // namespace engine::ui
