#pragma once

#include <string>
#include <vector>

#include "content/CastleLayout.h"
#include "content/GameScene.h"
#include "content/Layers.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/castles/Castle.h"
#include "game/castles/CastleBlock.h"
#include "game/castles/CastleBrick.h"
#include "game/castles/CastlesManager.h"
#include "game/core/GameManager.h"
#include "game/core/GlobalSettings.h"
#include "game/core/LevelManager.h"
#include "game/units/Player.h"
#include "support/TestWorld.h"

// A headless world with physics, the built-in tuning values (layers set so that each side's
// arrows meet the other side's objects), a match controller at castle level 8 for both sides
// whose seams record the end of the match, and a ground. Castles are built by the real content
// builder on demand.
class CastleWorld : public TestWorld {
  protected:
    void SetUp() override {
        TestWorld::SetUp();
        world->AddSystem<engine::PhysicsWorld>();
        game::GameManager::seams.endGameBefore = [this](bool win) {
            ends.push_back(win ? "win" : "loss");
        };
        settings = Make("GlobalSettings")->AddComponent<game::GlobalSettings>("");
        settings->playerObjectsLayerID = 12;
        settings->enemyObjectsLayerID = 6;
        settings->endGameDuration = 0.5f;
        content::DeclareLayers();
        // The opponent's difficulty comes from the level controller, as in the game.
        Make("LevelManager")->AddComponent<game::LevelManager>();
        gm = Make("GameManager")->AddComponent<game::GameManager>();
        gm->castleLevel = 8;
        gm->enemyCastleLevel = 8;
        gm->charactersHealth = 1.f;
        gm->arrowsLevel = 1;
        ground = Make("Ground");
        ground->tag = "Ground";
        ground->layer = content::layer::Ground;
        ground->transform().SetPosition(engine::Vector3(0.f, -0.5f, 15.f));
        ground->transform().SetLocalScale(engine::Vector3(40.f, 1.f, 60.f));
        ground->AddComponent<engine::BoxCollider>();
    }

    // Both castles from the shipped layout, raised to the match controller's levels.
    game::CastlesManager* BuildCastles() {
        content::BuildCastles();
        cm = &game::CastlesManager::Get();
        cm->SetCastles(false);
        Step();
        return cm;
    }

    // A loose brick of size 1 x 0.5 x 0.5 at `at`, as the castle builder makes it.
    game::CastleBrick* MakeBrick(engine::Vector3 at, bool connector = false) {
        auto* o = Make("Brick");
        o->tag = "Brick";
        o->layer = settings->playerObjectsLayerID;
        o->transform().SetPosition(at);
        o->transform().SetLocalScale(engine::Vector3(1.f, 0.5f, 0.5f));
        o->AddComponent<engine::BoxCollider>();
        auto* rb = o->AddComponent<engine::Rigidbody>();
        rb->SetKinematic(true);
        auto* b = o->AddComponent<game::CastleBrick>();
        b->isConnector = connector;
        return b;
    }

    size_t ShownBricks(const std::vector<game::CastleBlock*>& blocks) const {
        size_t n = 0;
        for (auto* b : blocks)
            if (b->gameObject().activeSelf()) n += b->bricks.size();
        return n;
    }

    game::GlobalSettings* settings = nullptr;
    game::GameManager* gm = nullptr;
    game::CastlesManager* cm = nullptr;
    engine::GameObject* ground = nullptr;
    std::vector<std::string> ends;  // the match controller's end routine, once per end
};
