#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/routine/Routine.h"

namespace engine {
class MeshRenderer;
struct Material;
}  // namespace engine

namespace game {

// The landing marker of the player's volley: placed where the volley will fall, popped in on
// release and out when the reload ends, and tinted red once the arrows are about to land.
// It counts as shown while its sprite renderer is enabled.
class Indicator : public engine::Component {
  public:
    engine::MeshRenderer* spriteRenderer = nullptr;  // on a child, so the pop can scale it
    engine::Vector4 color{1.f};                      // the tint set last
    engine::Vector3 spriteScale{1.f};                // the sprite's full size
    engine::Quaternion spriteRotation{1, 0, 0, 0};   // and its resting turn
    float popSpeed = 9.f;                            // pop in/out, share per second

    // Places the marker and gives it the aim marker's (endSphere's) colour.
    void SetPosition(const engine::Vector3& pos);
    // Shows (pop in) or hides (pop out) the marker; an armed volley pops bigger and turns.
    void Enable(bool setTo, bool hasExplosive);
    void SetColor(const engine::Vector4& c);
    bool showing() const;

  protected:
    void Awake() override;

  private:
    engine::Routine PopIn(bool hasExplosive);
    engine::Routine PopOut();
    void UseOwnMaterial();
    // The sprite and every renderer under it show, hide and tint together.
    void Show(bool on);

    std::unique_ptr<engine::Material> material_;  // tinted copy, so the tint is ours alone
    std::vector<engine::MeshRenderer*> renderers_;
    engine::RoutineHandle pop_;
};

}  // namespace game
