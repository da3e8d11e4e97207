#include "content/GameScene.h"

namespace content {

void BuildGameScene() {
    BuildField();
    BuildSettings();
    BuildCastles();
    BuildShooting();
    BuildFeel();
    BuildMatch();
    BuildHud();
    BuildTutorial();
    BuildPause();
}

}  // namespace content
