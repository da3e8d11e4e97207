#pragma once

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace game {

// The small bar over a unit's head. The fill runs toward health / maxHealth at
// healthBarControllingSpeed per second; a bar run down to 0 hides itself.
class HealthBar : public engine::Component {
  public:
    engine::ui::Image* healthBar = nullptr;
    engine::ui::Text* hpText = nullptr;
    float health = 1.f;
    float maxHealth = 1.f;
    engine::RoutineHandle healthNumerator;
    float healthBarControllingSpeed = 1.f;

    // Full bar for a unit of `maxH` health.
    void Initialize(float maxH);
    // Takes `value` damage off the shown health and runs the fill down.
    void SetHealth(float value);
    // Shows `amount` of `maxHealth` and runs the fill up.
    void IncreaseHealth(float amount, float maxHealth);

    // Fill now shown (0 without a bar image).
    float fill() const;

  protected:
    void Awake() override;

  private:
    engine::Routine Decrease();
    engine::Routine Increase();
    void SetFill(float f);
};

}  // namespace game
