#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/SceneManager.h"

namespace game::framework {

// Loads the game scene in the background behind the loading screen, holding its activation
// back until loading ends; progress follows the background load.
class AsyncLoad : public engine::Component {
  public:
    // Fades to black, then lets the game scene activate (run when loading ends).
    void Load();
    const std::shared_ptr<engine::AsyncOperation>& operation() const { return op_; }

  protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;

  private:
    void BeginBackgroundLoad();
    std::shared_ptr<engine::AsyncOperation> op_;
};

}  // namespace game::framework
