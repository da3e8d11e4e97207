#include "content/GameScene.h"

namespace content {

void BuildGameScene() {
    BuildField();
    BuildSettings();
    BuildCastles();
    BuildShooting();
    BuildMatch();
    BuildHud();
}

}  // namespace content
