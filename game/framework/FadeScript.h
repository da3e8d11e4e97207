#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"

namespace game::framework {

// A full-screen image that fades the screen from or to black in real time (SA.Settings'
// fadeTime) and blocks touches while it fades. One per scene; it fades in when created.
class FadeScript : public engine::Component {
  public:
    static inline engine::Ref<FadeScript> fadeScript;

    // Starts a fade; `callback` runs once when it ends (a later StartFade replaces it).
    void StartFade(bool fadeToBlack, std::function<void()> callback);

    // The scene's fade, or the callback at once when no fade can run (no fade object, or it
    // is switched off), so that a scene load is never left waiting.
    static void FadeToBlack(std::function<void()> callback);
    static void FadeFromBlack(std::function<void()> callback = nullptr);

    std::function<void()> action;
    engine::Color colorFrom{0, 0, 0, 1};
    engine::Color colorTo{0, 0, 0, 0};
    engine::ui::Image* image = nullptr;
    bool animate = false;
    float time = 0.f;

  protected:
    void Awake() override;
    void LateUpdate() override;
};

}  // namespace game::framework
