#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/routine/Routine.h"

namespace game {

// A short shake of the camera when a castle is hit. The offset is added after the camera's
// own movement and taken off again at the end of the frame, so only the picture shakes:
// aiming and every ray from the camera see it at rest. Follows scaled time (a paused match
// does not shake) and uses no random numbers (a seeded match stays the same).
class CameraShake : public engine::Component {
  public:
    static inline engine::Ref<CameraShake> instance;
    // The scene's CameraShake, for callers that cannot do without one: a missing one stops
    // the program with its name (engine::Require).
    static CameraShake& Get() { return engine::Require(instance, "CameraShake"); }
    // Null without one: only for callers that also run in scenes without it.
    static CameraShake* Find() { return instance.get(); }

    float maxAmplitude = 0.35f;  // metres, for a hit that takes a whole castle
    float minAmplitude = 0.04f;  // the least a hit that costs anything shakes
    float duration = 0.35f;      // seconds

    // A hit that took `share` (0..1) of a castle's starting health. A stronger hit replaces a
    // weaker shake still running; a weaker one leaves it.
    void Shake(float share);
    float amplitude() const { return amplitude_; }
    // The offset of this frame's picture (zero at rest).
    const engine::Vector3& offset() const { return applied_; }

  protected:
    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;
    void OnDisable() override;

  private:
    // Takes the offset off after each frame is drawn; one routine for the object's life, so a
    // shake allocates nothing.
    engine::Routine RestoreAfterEachFrame();
    void Restore();
    float amplitude_ = 0.f;
    float left_ = 0.f;
    float phase_ = 0.f;
    engine::Vector3 applied_{0.f};
    engine::RoutineHandle restorer_;
};

}  // namespace game
