#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/framework/PanelType.h"
#include "game/framework/PanelTypeHolder.h"

namespace game::framework {

// Shows and hides the game scene's panels by type.
class Manager : public engine::Component {
  public:
    static inline engine::Ref<Manager> manager;  // the last one created

    std::vector<engine::Ref<PanelTypeHolder>> allPanels;  // order matters: read by index

    // Shows or hides the first panel of `type` in allPanels.
    void Activate(PanelType type, bool activate);
    void DisableAll();
    void MenuPanel();
    void GamePanel();
    void WinPanel();
    void LosePanel();
    void SettingsPanel();
    void InitGameScenePanels();

    // Bound to buttons.
    void StartGame();
    void NextScene();
    void ReloadScene();

  protected:
    void Awake() override;
    void Start() override;
};

}  // namespace game::framework
