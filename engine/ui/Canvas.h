#pragma once

#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

// The root of a screen overlay. Its rectangle is the whole screen in canvas units (the screen
// in pixels divided by the scale factor); everything below it is laid out from there. Higher
// `sortingOrder` draws later, over lower ones. A Canvas below another Canvas is only a rect.
class Canvas : public Component {
  public:
    int sortingOrder = 0;
    float scaleFactor = 1;  // used when there is no CanvasScaler

    // Canvas units -> pixels for this screen (the CanvasScaler's, else `scaleFactor`).
    float ScaleFor(Vector2 screenSize) const;
    UILayout RootLayout(Vector2 screenSize) const;
    // Not below another canvas.
    bool isRootCanvas() const;
    // Registration order, the tie-break between equal sorting orders.
    uint64_t order() const { return order_; }

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    uint64_t order_ = 0;
};

// Scales a canvas to the screen. With ScaleWithScreenSize, scale = 2^lerp(log2(w / refW),
// log2(h / refH), match): 0 follows the width, 1 the height, between blends them evenly in
// log space.
class CanvasScaler : public Component {
  public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{720.f, 1280.f};
    float matchWidthOrHeight = 0.f;
    float scaleFactor = 1.f;  // ConstantPixelSize

    float ScaleFactorFor(Vector2 screenSize) const;
};

// Fades and gates a subtree: alpha multiplies every colour below; `blocksRaycasts` false lets
// pointers through the subtree; `interactable` false turns its buttons off.
class CanvasGroup : public Component {
  public:
    float alpha = 1.f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;  // start afresh: groups above do not apply
};

// Whether buttons at `t` may act: every CanvasGroup above up to one that ignores its
// parents is interactable.
bool GroupsAllowInteraction(const Transform& t);

}  // namespace engine::ui
