#pragma once

#include <functional>
#include <string>

#include "content/Scenes.h"
#include "content/Systems.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/services/Social.h"
#include "engine/time/Time.h"
#include "game/core/GameManager.h"
#include "game/framework/AnimationPopupList.h"
#include "game/framework/FadeScript.h"
#include "game/framework/LoadScript.h"
#include "game/framework/SA.h"
#include "game/framework/UIGradientScript.h"
#include "game/hud/UIManager.h"
#include "support/TestWorld.h"

// The app as it starts: the engine systems, the registered scenes and fresh class-wide state.
class BootTest : public TestWorld {
  protected:
    void SetUp() override {
        TestWorld::SetUp();
        engine::Screen::Reset();
        content::InstallSystems(*world, false);
        content::RegisterScenes();
    }
    void TearDown() override { TestWorld::TearDown(); }
    // Steps frames until `done` holds; false when `seconds` pass first.
    bool StepUntil(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.f) + 1; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    // Presses and lifts one finger at a screen point, as a player's tap.
    void Tap(engine::Vector2 p) {
        engine::Input::Queue({engine::InputEvent::Kind::FingerDown, p, 0, 0});
        Step();
        engine::Input::Queue({engine::InputEvent::Kind::FingerUp, p, 0, 0});
        Step();
    }
    static bool InGameScene() { return engine::SceneManager::activeSceneIndex() == 1; }
    static game::GameManager* gm() { return game::GameManager::Find(); }
    // Seconds of frames stepped since the test began.
    float elapsed() const { return engine::Time::unscaledTime - start_; }
    void MarkStart() { start_ = engine::Time::unscaledTime; }

  private:
    float start_ = 0.f;
};
