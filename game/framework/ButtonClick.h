#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Math.h"
#include "engine/routine/Routine.h"
#include "engine/ui/EventSystem.h"
#include "game/framework/Cues.h"

namespace game::framework {

// A pressable element: squashes to 0.875 of its size while held and grows back on release (real
// time), runs `onClick` on a click (or on the press with `callOnHold`), at most once in its life
// with `singleClick`, and plays a light haptic with every accepted call. Put it on the element's
// image; keep a pop-in (AnimationPopup) on a parent, as both animate the scale.
class ButtonClick : public engine::Component,
                    public engine::ui::IPointerDownHandler,
                    public engine::ui::IPointerUpHandler,
                    public engine::ui::IPointerClickHandler {
  public:
    bool singleClick = false;
    bool callOnHold = false;
    engine::Event<> onClick;
    bool extraFunction = false;
    std::function<void()> action;
    engine::RoutineHandle RescallerNumerator;
    // The sound of an accepted call; null plays none.
    const char* cue = cues::kButtonTap;

    bool _clickedOnce = false, startAnimate = false, animateUp = false, firstDown = false,
         disabled = false;
    engine::Transform* tr = nullptr;
    engine::Vector3 currentScale{0.f};
    engine::Vector3 originalScale{0.f};

    // Runs the button's action (and a queued extra callback), with the haptic.
    void CallFunction();
    // Queues a one-shot callback for the next call after onClick; null queues nothing.
    void CallFunction(std::function<void()> extra);
    // Binds a handler to onClick for the button's whole life (what a scene sets up once).
    void AddListener(std::function<void()> handler);
    // Makes the button inert and returns it to its resting size, then switches it off.
    void Disable();

    void OnPointerDown(const engine::ui::PointerEventData& e) override;
    void OnPointerUp(const engine::ui::PointerEventData& e) override;
    void OnPointerClick(const engine::ui::PointerEventData& e) override;

  protected:
    void Start() override;
    void OnEnable() override;
    void LateUpdate() override;

  private:
    engine::Routine Rescaller();
    std::vector<engine::Connection> listeners_;
};

// Beside a ButtonClick on the same element: a click that the button did not take (it was
// switched off or inert when the press began) runs `onRefused`, so a greyed control can say
// why it did nothing.
class RefusedPress : public engine::Component,
                     public engine::ui::IPointerDownHandler,
                     public engine::ui::IPointerClickHandler {
  public:
    ButtonClick* button = nullptr;
    std::function<void()> onRefused;

    void OnPointerDown(const engine::ui::PointerEventData& e) override;
    void OnPointerClick(const engine::ui::PointerEventData& e) override;

  private:
    bool refusedAtDown_ = false;
};

}  // namespace game::framework
