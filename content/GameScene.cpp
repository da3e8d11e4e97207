#include "content/GameScene.h"

namespace content {

// The game scene, built in the order its start-up needs. Components run each frame stage in the
// order they were created, so this order is also the controllers' order within a frame:
//
//   input -> fixed steps (physics, triggers, contacts) -> Update -> routines -> LateUpdate ->
//   render -> end-of-frame routines
//
//   Update, in order: the bot (AutoPlayer, made before the scene and kept across loads: it
//   queues the finger's input that the next frame's input stage reads), GlobalSettings (the
//   haptics and debug toggles), the castles with their archers, CastlesManager (both sides'
//   aim and the opponent's ability clocks), InputManager (the player's and the opponent's input
//   cycles, the desktop keys), UIManager (energy, ability buttons, hints), Tutorial, PauseMenu,
//   then the walking units and logs (made by GameManager::InitializeAttackers at match set-up,
//   after every controller). LateUpdate: CameraController follows what Update moved.
//
// A component added to one of these builders joins the frame at its place in this list.
void BuildGameScene() {
    BuildField();
    BuildSettings();  // GlobalSettings
    BuildCastles();   // the castles, CastlesManager
    BuildShooting();  // CameraController, InputManager, the arrows' pools
    BuildFeel();
    BuildMatch();     // LevelManager, GameManager
    BuildHud();       // UIManager, the cards
    BuildTutorial();  // Tutorial
    BuildPause();     // PauseMenu
}

}  // namespace content
