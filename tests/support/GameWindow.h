#pragma once

#include <filesystem>

#include "content/Scenes.h"
#include "content/Systems.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Input.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameManager.h"
#include "game/framework/ButtonClick.h"
#include "game/framework/SA.h"
#include "support/HiddenWindow.h"

// The whole game, from its loader scene, in a hidden portrait window. A fixture's SetUp calls
// OpenGameWindow, stops if the test was skipped (no display), prepares the data folder if it
// needs to, and calls LoadGame.
class GameWindow : public HiddenWindow {
  protected:
    // Opens the window, installs every system with the GL renderer and registers the scenes;
    // without a display the test is skipped (check IsSkipped() after the call).
    void OpenGameWindow() {
        OpenHiddenWindow();
        if (IsSkipped()) return;
        content::InstallSystems(*world, true);
        renderer = world->GetSystem<engine::Renderer>();
        content::RegisterScenes();
    }
    // A player past the tutorial level and both hints: the next match is an ordinary one on
    // level 2.
    void SavePastTheTutorial() {
        std::filesystem::create_directories(dataDir);
        game::framework::SA::saveData() = {1, 0, true, true};
        game::framework::SA::Save();
        game::framework::SA::Reset();
    }
    void LoadGame() { engine::SceneManager::LoadScene(content::kLoaderScene); }
    // A finger's tap: down for a frame, up for a frame.
    void Tap(engine::Vector2 p) {
        engine::Input::PointerDown(p);
        Step(1);
        engine::Input::PointerUp(p);
        Step(1);
    }
    // Waits for the before-game screen's PLAY, taps it and waits for the match to start.
    void TapPlay() {
        engine::GameObject* play = nullptr;
        for (int i = 0; i < 600 && !(play = engine::GameObject::Find("Play")); ++i)
            Step(1);
        ASSERT_NE(play, nullptr);
        Simulate(1.f);
        auto* click = play->GetComponentInChildren<game::framework::ButtonClick>();
        Tap(click->GetComponent<engine::ui::RectTransform>()->screenPosition());
        for (int i = 0; i < 120 && !game::GameManager::Get().isGameStarted; ++i)
            Step(1);
        ASSERT_TRUE(game::GameManager::Get().isGameStarted);
    }
};
