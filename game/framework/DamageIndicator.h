#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/routine/Routine.h"

namespace engine::ui {
class Text;
}

namespace game {

// Floating damage and heal numbers, drawn from a pool made when the component is created: each
// Show takes the oldest idle text (or the oldest shown one when all are busy), places it at a
// screen point, rises and fades it.
class DamageIndicator : public engine::Component {
  public:
    enum class ColorType : int { White = 0, Red, Orange, Yellow, Green, Blue, Purple };
    static inline engine::Ref<DamageIndicator> instance;
    // The scene's DamageIndicator, for callers that cannot do without one: a missing one stops
    // the program with its name (engine::Require).
    static DamageIndicator& Get() { return engine::Require(instance, "DamageIndicator"); }
    // Null without one: only for callers that also run in scenes without it.
    static DamageIndicator* Find() { return instance.get(); }

    int poolSize = 8;
    float duration = 1.f;           // seconds a number is shown
    float riseDistance = 90.f;      // canvas units it rises
    engine::Template textTemplate;  // one floating text; built with a Text on its root

    // `position`: a world point (projected with the main camera) when `worldSpace`, else a
    // screen point in pixels.
    void Show(const engine::Vector3& position, const std::string& text, ColorType colorType,
              bool worldSpace = false);
    static engine::Vector4 ColorOf(ColorType type);

    struct Entry {
        engine::GameObject* object = nullptr;
        engine::ui::Text* text = nullptr;
        float age = 0.f;
        engine::Vector2 start{0.f};
        bool busy = false;
        uint64_t order = 0;
    };
    const std::vector<Entry>& pool() const { return pool_; }

  protected:
    void Awake() override;
    void Update() override;

  private:
    std::vector<Entry> pool_;
    uint64_t shown_ = 0;
};

}  // namespace game
