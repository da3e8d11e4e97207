#pragma once

#include "content/GameScene.h"
#include "engine/anim/Animator.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshSystem.h"
#include "game/core/LevelManager.h"
#include "game/core/MatchStats.h"
#include "tests/game/castles/CastleFixture.h"

// Both castles at level 8 on a baked field, the unit templates and anchors of the game scene,
// every unit pool made, a level that opens the army, and a match running.
class UnitsWorld : public CastleWorld {
  protected:
    void SetUp() override {
        CastleWorld::SetUp();
        nav = world->AddSystem<engine::NavMeshSystem>();
        ground->AddComponent<engine::NavMeshSource>();
        BuildCastles();
        ASSERT_TRUE(nav->Bake());
        content::BuildUnits(*gm);
        gm->InitializeAttackers();
        game::LevelManager::Get().level = 3;
        gm->isGameStarted = true;
        Step();
    }

    // Seconds until a sent group is out of its pop-in and walking.
    static constexpr float kPopIn = 2.5f;

    std::vector<game::Player*> Active(const std::vector<game::Player*>& list) const {
        std::vector<game::Player*> out;
        for (auto* p : list)
            if (p->IsAvailableToGetAttacked()) out.push_back(p);
        return out;
    }

    engine::NavMeshSystem* nav = nullptr;
};
