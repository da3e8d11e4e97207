#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "game/core/EndMechanic.h"

namespace game {

// The root of a level object: the army spawn points, the tutorial flag and the end piece.
class Level : public engine::Component {
  public:
    static inline engine::Ref<Level> instance;
    // The scene's Level, for callers that cannot do without one: a missing one stops
    // the program with its name (engine::Require).
    static Level& Get() { return engine::Require(instance, "Level"); }
    // Null without one: only for callers that also run in scenes without it.
    static Level* Find() { return instance.get(); }

    engine::Transform* playerSpawnPosition = nullptr;
    engine::Transform* enemySpawnPosition = nullptr;
    EndMechanic* endMechanic = nullptr;
    bool isTutorialLevel = false;

    engine::Vector3 GetPlayerSpawnPosition() const;
    engine::Vector3 GetEnemySpawnPosition() const;
    // Bound to an event in the level object.
    void StartEndMechanic(bool isWin);

    std::string assetPath;  // where the level object came from

    // The look's hook: fills a level's "Scenery" object from the level's scenery seed. Set by
    // the content layer; unset (tests, headless tools) a level has no generated scenery.
    static inline std::function<void(uint32_t seed, engine::Transform& scenery)> dressScenery;

  protected:
    void Awake() override;
};

}  // namespace game
