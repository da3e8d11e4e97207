#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace game {

enum class CameraMode : int { BeforeGame = 0, InGame = 1 };

// Glides the game camera between the framing before the match (both castles presented) and
// the match framing, turning toward the mode's look-at point, and stops once it has arrived.
class CameraController : public engine::Component {
  public:
    static inline engine::Ref<CameraController> instance;
    // The scene's CameraController, for callers that cannot do without one: a missing one stops
    // the program with its name (engine::Require).
    static CameraController& Get() { return engine::Require(instance, "CameraController"); }
    // Null without one: only for callers that also run in scenes without it.
    static CameraController* Find() { return instance.get(); }
    // Closer than this to the framing's position counts as arrived.
    static constexpr float kStopDistance = 0.5f;

    CameraMode cameraMode = CameraMode::BeforeGame;
    engine::GameObject* beforGamePosition = nullptr;
    engine::GameObject* beforGameLookAt = nullptr;
    engine::GameObject* inGamePosition = nullptr;
    engine::GameObject* inGameLookAt = nullptr;
    // What draws the world-space UI; hidden at the end of the match (may be absent).
    engine::GameObject* UICamera = nullptr;
    engine::Transform* tr = nullptr;
    engine::Vector3 dir{0.f, 0.f, 1.f};
    engine::Quaternion quat{1, 0, 0, 0};
    bool stop = false;
    float lookSpeed = 1.f, followSpeed = 1.f;

    void SetMode(CameraMode mode);
    // The match is over: the UI camera goes and the camera stays where it is.
    void EndGame();

  protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
};

}  // namespace game
