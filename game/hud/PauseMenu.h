#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

namespace engine {
class GameObject;
}

namespace game {

namespace framework {
class ButtonClick;
}

// Pausing a match: the HUD's pause button, Escape, or the window losing the focus stop the
// match's time (scaled time goes to 0, so routines waiting on game time wait) while the UI,
// which runs on real time, goes on. From the pause panel the player resumes, restarts the
// level, opens the settings or quits to the before-game screen. Also opens the settings from
// the before-game screen, and F11 toggles full screen on a desktop.
class PauseMenu : public engine::Component {
  public:
    static inline engine::Ref<PauseMenu> instance;
    // The scene's PauseMenu, for callers that cannot do without one: a missing one stops
    // the program with its name (engine::Require).
    static PauseMenu& Get() { return engine::Require(instance, "PauseMenu"); }
    // Null without one: only for callers that also run in scenes without it.
    static PauseMenu* Find() { return instance.get(); }

    engine::GameObject* pauseButton = nullptr;     // shown while a match runs
    engine::GameObject* pausePanel = nullptr;      // shown while paused
    engine::GameObject* settingsPanel = nullptr;   // over the pause panel or the menu
    framework::ButtonClick* playButton = nullptr;  // pressed for the player after a restart

    bool paused() const { return paused_; }
    bool settingsOpen() const;
    // A match is running and not over.
    static bool MatchRunning();

    void Pause();
    void Resume();
    // Loads the level again and starts its match at once.
    void Restart();
    // Loads the level again, to its before-game screen.
    void QuitToMenu();
    void OpenSettings();
    void CloseSettings();

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    engine::Routine PressPlayWhenReady();
    void Reload(bool startMatch);

    static inline bool restartPending_ = false;  // survives the reload it asks for
    bool paused_ = false;
    float scaleBefore_ = 1.f;
};

}  // namespace game
