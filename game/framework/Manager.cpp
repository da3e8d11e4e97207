/*
 * Switches the game scene between sets of panels, with Activate doing the work for all of them.
 * Start shows the menu set; the other methods either clear everything first or change only some
 * panels, so what they show depends on the set before. The button methods pass on to SA.
 */
#include "game/framework/Manager.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "game/framework/SA.h"

namespace game::framework {

void Manager::Awake() {
    manager = this;
}

void Manager::Start() {
    InitGameScenePanels();
}

void Manager::Activate(PanelType type, bool activate) {
    for (auto& ref : allPanels) {
        PanelTypeHolder* p = ref.get();
        // Empty references are skipped, and the search stops at the first match, so a second panel
        // of the same type is left as it is.
        if (p && p->panelType == type) {
            p->gameObject().SetActive(activate);
            return;
        }
    }
    engine::Log::Warning(std::string("SA: Panel not found: ") + PanelTypeName(type));
}

void Manager::DisableAll() {
    // A new panel type must be listed here too, or the menu and settings sets will leave it
    // showing.
    for (PanelType t : {PanelType::menu, PanelType::game, PanelType::win, PanelType::lose,
                        PanelType::coins, PanelType::settings, PanelType::level})
        Activate(t, false);
}

void Manager::MenuPanel() {
    DisableAll();
    Activate(PanelType::menu, true);
    Activate(PanelType::level, true);
    Activate(PanelType::coins, true);
}

void Manager::GamePanel() {
    // Level and coins are not touched: coming from the menu, they stay visible beside the game
    // panel.
    Activate(PanelType::menu, false);
    Activate(PanelType::game, true);
}

void Manager::WinPanel() {
    Activate(PanelType::game, false);
    Activate(PanelType::level, false);
    Activate(PanelType::win, true);
}

void Manager::LosePanel() {
    Activate(PanelType::game, false);
    Activate(PanelType::level, false);
    Activate(PanelType::lose, true);
}

void Manager::SettingsPanel() {
    DisableAll();
    Activate(PanelType::settings, true);
}

void Manager::InitGameScenePanels() {
    DisableAll();
    MenuPanel();
}

void Manager::StartGame() {
    SA::StartGame(true);
}

void Manager::NextScene() {
    SA::ReloadScene(1);
}

void Manager::ReloadScene() {
    SA::ReloadScene(1);
}

}  // namespace game::framework
