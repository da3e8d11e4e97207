#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

// A plain pressable button: tints its target graphic while pressed or not interactable,
// squashes its own scale while held (real time, so it works while the game is paused) and
// fires `onClick` on a click (press and release over it).
class Button : public Component,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler {
  public:
    Graphic* targetGraphic = nullptr;  // default: the Graphic on the same object
    Event<> onClick;
    bool interactable = true;
    Color normalColor = colors::white;
    Color pressedColor{0.82f, 0.82f, 0.82f, 1.f};
    Color disabledColor{0.6f, 0.6f, 0.6f, 0.7f};
    float pressedScale = 0.9f;  // of the resting scale
    float squashTime = 0.08f;   // seconds of real time to squash or come back

    // Its own flag and every CanvasGroup above it.
    bool IsInteractable() const;
    bool pressed() const { return pressed_; }

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnPointerClick(const PointerEventData& e) override;

  protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

  private:
    void ApplyTint();
    bool pressed_ = false;
    bool accepted_ = false;  // the current press began while interactable
    bool animating_ = false;
    Vector3 restScale_{1.f};
};

}  // namespace engine::ui
