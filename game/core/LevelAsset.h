#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/base/Result.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"

namespace game {

// What a level asset (assets/Levels/Level N.json) describes.
struct LevelDescription {
    std::string name;
    bool isTutorialLevel = false;
    engine::Vector3 playerSpawnPosition{0.f};
    engine::Vector3 enemySpawnPosition{0.f};
    engine::Vector3 renderCameraPosition{0.f};
    engine::Vector3 renderCameraLookAt{0.f};
    std::vector<engine::Vector3> stickMen;  // positions of the celebrating figures
    struct Prop {
        std::string kind;
        engine::Vector3 position{0.f};
        float scale = 1.f;
    };
    std::vector<Prop> scenery;
    // Seeds the look's own generator for the scenery around the field ("scenerySeed"; a
    // level without one gets the default).
    static constexpr uint32_t kDefaultScenerySeed = 1;
    uint32_t scenerySeed = kDefaultScenerySeed;
};

// The description in a level asset, or an error naming the file and the field at fault.
engine::Result<LevelDescription> ParseLevel(const nlohmann::json& doc, const std::string& file);

// The level object: a root with Level, children "PlayerSpawnPosition", "EnemySpawnPosition",
// "EndMechanic" (with a hidden "RenderCamera" and a hidden "StickMen" group of "StickMan"
// objects) and "Scenery" (one object per prop, named by its kind). Level::dressScenery, when
// set, is handed the scenery seed and the "Scenery" object to fill.
engine::Template LevelTemplate(const LevelDescription& level, const std::string& assetPath);

// The level object stored at `assetPath` ("Levels/Level 3"); an error when there is none or it
// is not a level.
engine::Result<engine::Template> LoadLevelTemplate(const std::string& assetPath);

}  // namespace game
