#pragma once

namespace engine {
class Transform;
}
namespace engine::ui {
class RectTransform;
}
namespace game {
class GameManager;
class UIManager;
}  // namespace game

namespace content {

// The game scene, assembled piece by piece in the order its start-up needs: the tuning
// settings and the castles controller exist before the level manager, and all three before
// the match controller wakes.
void BuildGameScene();

// The pieces, one file each.
void BuildField();     // ground, light, camera, walkable surface (Field.cpp)
void BuildSettings();  // tuning settings and difficulty presets (Settings.cpp)
void BuildCastles();   // both castles, their archers and health displays (Castles.cpp)
void BuildShooting();  // input, aim marker, arrows, camera control (Shooting.cpp)
void BuildMatch();     // level manager, match controller, panels (Match.cpp)

// Connects every seam of the match controller, the placeholders of what is not built yet
// included (MatchWiring.cpp). BuildMatch calls it before the match controller is created; a
// test scene that builds only some pieces calls it too and then replaces single seams.
void WireMatch();
void BuildHud();  // before-game screen, match HUD, end panels (Hud.cpp)
// The tutorial level's step panels and the HUD's hints, over the HUD (Tutorial.cpp); after
// BuildHud.
void BuildTutorial();
// The unit templates, the sword, the death look and the army and giant spawn anchors of the
// match controller (Units.cpp); BuildMatch calls it right after creating the controller.
void BuildUnits(game::GameManager& gm);
// The two logs' templates and their start points in front of each castle (Logs.cpp); called by
// BuildUnits.
void BuildLogs(game::GameManager& gm);
void BuildFeel();   // brick dust and the camera shake of hits (Feel.cpp)
void BuildPause();  // pause button and panel, settings panel (Pause.cpp)
// The energy gauge, ability cards and feedback texts of the match HUD, and the pool of coins of
// the end panels' flight (HudBoosters.cpp).
engine::ui::RectTransform* BuildBoosters(engine::Transform* gamePanel, game::UIManager* ui);
void BuildCoinFlight(engine::Transform* parent);

}  // namespace content
