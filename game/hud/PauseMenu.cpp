#include "game/hud/PauseMenu.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/time/Time.h"
#include "game/core/GameManager.h"
#include "game/framework/ButtonClick.h"
#include "game/framework/Manager.h"
#include "game/framework/PlayerSettings.h"

namespace game {

namespace {
void Show(engine::GameObject* o, bool on) {
    if (o && o->activeSelf() != on) o->SetActive(on);
}
}  // namespace

void PauseMenu::Awake() {
    if (!instance) instance = this;
    // A new run (or a new load of the level) starts with the player's settings.
    framework::PlayerSettings::Apply();
    Show(pausePanel, false);
    Show(settingsPanel, false);
}

void PauseMenu::Start() {
    if (restartPending_) {
        restartPending_ = false;
        StartRoutine(PressPlayWhenReady());
    }
}

void PauseMenu::OnDestroy() {
    // Leaving the scene paused must not leave the next one frozen, nor hand it the match's
    // scale from before the pause (a tutorial step pauses too: that was 0).
    if (paused_) engine::Time::timeScale = 1.f;
    if (instance.get() == this) instance = nullptr;
}

bool PauseMenu::MatchRunning() {
    GameManager& gm = GameManager::Get();
    return gm.isGameStarted;
}

bool PauseMenu::settingsOpen() const {
    return settingsPanel && settingsPanel->activeSelf();
}

void PauseMenu::Update() {
    Show(pauseButton, MatchRunning() && !paused_);
    if (engine::Input::GetKeyDown(engine::KeyCode::F11) && engine::Screen::canFullScreen) {
        auto v = framework::PlayerSettings::Get();
        v.fullScreen = !v.fullScreen;
        framework::PlayerSettings::Set(v);
    }
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) {
        if (settingsOpen())
            CloseSettings();
        else if (paused_)
            Resume();
        else if (MatchRunning())
            Pause();
        return;
    }
    if (!engine::Screen::hasFocus && MatchRunning() && !paused_) Pause();
}

void PauseMenu::Pause() {
    if (paused_ || !MatchRunning()) return;
    paused_ = true;
    scaleBefore_ = engine::Time::timeScale;
    engine::Time::timeScale = 0.f;
    Show(pauseButton, false);
    Show(pausePanel, true);
}

void PauseMenu::Resume() {
    if (!paused_) return;
    paused_ = false;
    engine::Time::timeScale = scaleBefore_;
    Show(settingsPanel, false);
    Show(pausePanel, false);
}

void PauseMenu::Restart() {
    Reload(true);
}

void PauseMenu::QuitToMenu() {
    Reload(false);
}

void PauseMenu::Reload(bool startMatch) {
    GameManager::Get().LeaveMatch(startMatch ? "restart" : "quit");
    Resume();
    restartPending_ = startMatch;
    if (framework::Manager* m = framework::Manager::manager.get())
        m->ReloadScene();
    else
        restartPending_ = false;
}

engine::Routine PauseMenu::PressPlayWhenReady() {
    // As a player would: once the level is prepared and the screen has settled.
    while (!GameManager::Find() || !GameManager::Get().prepared())
        co_await engine::NextFrame{};
    co_await engine::WaitForSecondsRealtime{0.3f};
    if (playButton && !MatchRunning()) playButton->CallFunction();
}

void PauseMenu::OpenSettings() {
    Show(settingsPanel, true);
}

void PauseMenu::CloseSettings() {
    Show(settingsPanel, false);
}

}  // namespace game
