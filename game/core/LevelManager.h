#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/core/Types.h"

namespace game {

// Chooses and places the level object and derives the opponent's difficulty.
class LevelManager : public engine::Component {
  public:
    static inline engine::Ref<LevelManager> instance;
    // The scene's LevelManager, for callers that cannot do without one: a missing one stops
    // the program with its name (engine::Require).
    static LevelManager& Get() { return engine::Require(instance, "LevelManager"); }
    // Null without one: only for callers that also run in scenes without it.
    static LevelManager* Find() { return instance.get(); }
    static constexpr const char* kLevelPathPrefix = "Levels/Level ";
    static constexpr const char* kFallbackLevel = "Levels/Level 2";
    // Levels 1 (the tutorial) to this one are shipped; the ones after replay the fallback.
    static constexpr int kShippedLevels = 12;

    bool testLevel = false;
    int level = 0;
    int difficulty = 0;
    int arrowCount = 1;
    float aiTurnTime = 0.f;

    // Once per match: the level number, the replay count and the level object.
    void SetLevel();
    // Re-derives the difficulty from the opponent's castle level and applies its arrows and
    // reload time.
    Difficulty GetDifficulty();
    void AdjustArrowCount();
    void AdjustAITurnTime();

    // The level object placed by SetLevel (null before, or when no level object exists).
    engine::GameObject* placedLevel() const { return placed_.get(); }

  protected:
    void Awake() override;

  private:
    engine::Ref<engine::GameObject> placed_;
};

}  // namespace game
