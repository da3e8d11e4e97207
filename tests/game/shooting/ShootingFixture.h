#pragma once

#include <string>
#include <vector>

#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "game/castles/CastleBlock.h"
#include "game/castles/CastlesManager.h"
#include "game/core/GameManager.h"
#include "game/core/GlobalSettings.h"
#include "game/shooting/Arrow.h"
#include "game/shooting/DeltaScript.h"
#include "game/shooting/InputManager.h"
#include "game/shooting/Settings.h"
#include "support/TestWorld.h"

// A world with physics, the tuning settings (built-in values, no asset), the match controller
// and the castles controller; helpers add the input manager and record its events.
class ShootingWorld : public TestWorld {
  protected:
    void SetUp() override {
        TestWorld::SetUp();
        engine::Screen::Reset();  // the input tests size the screen
        world->AddSystem<engine::PhysicsWorld>();
        settings = Make("GlobalSettings")->AddComponent<game::GlobalSettings>(std::string());
        gm = Make("GameManager")->AddComponent<game::GameManager>();
        gm->castleLevel = gm->enemyCastleLevel = 1;
        gm->playerLevelStartCastleLevel = gm->enemyLevelStartCastleLevel = 1;
        gm->arrowDamageGame = gm->enemyArrowDamageGame = 30.f;
    }

    // The castles controller with the aim limits and heights of the settings.
    game::CastlesManager* MakeCastles() {
        cm = Make("CastlesManager")->AddComponent<game::CastlesManager>();
        cm->maxX = settings->maxXLimit;
        cm->minX = settings->minXLimit;
        cm->maxZ = settings->maxZLimit;
        cm->minZ = settings->minZLimit;
        cm->LHeight = cm->heightPlayer = settings->arrowHeight;
        cm->aimFollowSpeed = settings->aimFollowSpeed;
        cm->enemyHealth = cm->enemyStartHp = 1000.f;
        cm->playerHealth = cm->playerStartHP = 1000.f;
        return cm;
    }

    // The input manager after its first frame (timings taken from the settings), recording
    // every event it raises as "down", "drag", "up", "cancel" (player) or "downAI", "dragAI",
    // "upAI".
    game::InputManager* MakeInput() {
        engine::GameObject* o = Make("Input");
        o->AddComponent<game::Settings>();
        delta = o->AddComponent<game::DeltaScript>();
        im = o->AddComponent<game::InputManager>();
        auto rec = [this](const char* what) {
            return [this, what](float x, float y) {
                events.push_back(what);
                drags.push_back({x, y});
                frames.push_back(engine::Time::frameCount);
            };
        };
        conns.push_back(im->OnDownPlayer.Connect(rec("down")));
        conns.push_back(im->OnDragPlayer.Connect(rec("drag")));
        conns.push_back(im->OnUpPlayer.Connect(rec("up")));
        conns.push_back(im->OnCancelPlayer.Connect(rec("cancel")));
        conns.push_back(im->OnDownAI.Connect(rec("downAI")));
        conns.push_back(im->OnDragAI.Connect(rec("dragAI")));
        conns.push_back(im->OnUpAI.Connect(rec("upAI")));
        Step(1);
        return im;
    }

    int Count(const std::string& what) const {
        int n = 0;
        for (auto& e : events)
            n += e == what;
        return n;
    }
    // Frame of the first event `what` at or after index `from`, -1 when none.
    int FrameOf(const std::string& what, size_t from = 0) const {
        for (size_t i = from; i < events.size(); ++i)
            if (events[i] == what) return frames[i];
        return -1;
    }
    void Clear() {
        events.clear();
        drags.clear();
        frames.clear();
    }

    game::GlobalSettings* settings = nullptr;
    game::GameManager* gm = nullptr;
    game::CastlesManager* cm = nullptr;
    game::InputManager* im = nullptr;
    game::DeltaScript* delta = nullptr;
    std::vector<std::string> events;
    std::vector<engine::Vector2> drags;
    std::vector<int> frames;
    std::vector<engine::Connection> conns;
};
