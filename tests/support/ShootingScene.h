#pragma once
// The shooting part of a match scene, wired as the game wires it: the field, the tuning, both
// castles, input and arrows, the level and match controllers; no HUD, no units. Shared by the
// volley and thumb tests and bench_aim. Call it on a fresh current world; it returns the match
// controller, not yet woken.
#include "content/GameScene.h"
#include "content/Systems.h"
#include "engine/core/World.h"
#include "game/core/GameManager.h"
#include "game/core/GlobalSettings.h"
#include "game/core/LevelManager.h"
#include "game/framework/SA.h"

inline game::GameManager* BuildShootingScene(engine::World& world) {
    content::WireMatch();
    game::GameManager::seams.loadProgress = [] { return 1.f; };  // no loader scene
    content::InstallSystems(world, false);
    game::framework::SA::LoadAll();
    content::BuildField();
    world.Create("GlobalSettings")->AddComponent<game::GlobalSettings>();
    content::BuildCastles();
    content::BuildShooting();
    // The opponent's difficulty comes from the level controller, as in the game.
    world.Create("LevelManager")->AddComponent<game::LevelManager>();
    return world.Create("GameManager")->AddComponent<game::GameManager>();
}
