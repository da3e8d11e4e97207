#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/Types.h"
#include "game/shooting/Framing.h"

namespace game {

class CameraController;
class CastleBlock;

// Frames the game camera for the screen it has: on every change of the screen's size or of
// the bands the HUD keeps clear, and whenever a castle gains or loses a storey, it works the
// match and before-match framings out again and moves the camera controller's points there.
// After a change of the screen the camera jumps to its framing; after a castle's change it
// glides there.
class CameraFraming : public engine::Component {
  public:
    static inline engine::Ref<CameraFraming> instance;
    // The scene's CameraFraming, for callers that cannot do without one: a missing one stops
    // the program with its name (engine::Require).
    static CameraFraming& Get() { return engine::Require(instance, "CameraFraming"); }
    // Null without one: only for callers that also run in scenes without it.
    static CameraFraming* Find() { return instance.get(); }

    CameraController* controller = nullptr;
    // The bands the HUD keeps clear on the current screen (the scene's HUD answers); without
    // it the reference layout's bands are taken.
    std::function<ScreenBands()> bands;

    // A castle's shown storeys, as the castle controller holds them (empty without one).
    // Walks every brick; the framing itself keeps the storeys and walks only the blocks.
    static CastleShape ShapeOf(PlayerType side);
    // Works both framings out again now.
    void Reframe(bool jump);
    const CameraPose& matchPose() const { return match_; }
    const CameraPose& beforePose() const { return before_; }

  protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

  private:
    struct Signature {
        int width = 0, height = 0;
        ScreenBands bands;
        CastleShape player, enemy;
    };
    static bool Same(const Signature& a, const Signature& b);
    Signature Current();
    // Each block's laid storey, worked out again when a brick records its pose or the castle
    // controller's blocks change.
    struct Storey {
        const CastleBlock* block = nullptr;
        Box box;
        bool any = false;
    };
    CastleShape KeptShapeOf(PlayerType side);
    std::vector<Storey> storeys_[2];  // by side
    uint64_t posesSeen_ = 0;
    const void* castlesSeen_ = nullptr;

    Signature applied_;
    bool appliedOnce_ = false;
    CameraPose match_, before_;
};

}  // namespace game
