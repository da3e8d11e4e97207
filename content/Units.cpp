#include "content/Arrows.h"
#include "content/Figures.h"
#include "content/GameScene.h"
#include "content/Parts.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/core/GameManager.h"
#include "game/core/GlobalSettings.h"
#include "game/units/CannoneersManager.h"

namespace content {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;
using game::CharacterType;
using game::PlayerType;

namespace {

// A short sword: the blade runs along the model's +z from the fist.
engine::Template SwordTemplate() {
    return [](Transform* parent) -> GameObject* {
        Palette& pal = GetPalette();
        GameObject* root = GameObject::Create("Sword", parent);
        Transform* r = &root->transform();
        Part(r, "Blade", engine::PrimitiveType::Cube, Vector3(0.f, 0.f, 0.42f),
             Vector3(0.06f, 0.025f, 0.62f), &pal.iron);
        Part(r, "Guard", engine::PrimitiveType::Cube, Vector3(0.f, 0.f, 0.1f),
             Vector3(0.22f, 0.04f, 0.04f), &pal.gold);
        Part(r, "Hilt", engine::PrimitiveType::Cube, Vector3(0.f, 0.f, 0.f),
             Vector3(0.04f, 0.04f, 0.16f), &pal.wood);
        return root;
    };
}

Transform* Anchor(const char* name, Vector3 at, bool facesBack) {
    GameObject* o = GameObject::Create(name);
    o->transform().SetPosition(at);
    if (facesBack) o->transform().SetRotation(engine::math::Euler(0.f, 180.f, 0.f));
    return &o->transform();
}

}  // namespace

void BuildUnits(game::GameManager& gm) {
    // The scene is still being built: the settings object exists but has not woken yet.
    if (auto* gs = engine::FindObjectOfType<game::GlobalSettings>()) {
        gs->playerAttacker = FigureTemplate(PlayerType::Player, CharacterType::Attacker);
        gs->enemyAttacker = FigureTemplate(PlayerType::AI, CharacterType::Attacker);
        gs->playerGiant = FigureTemplate(PlayerType::Player, CharacterType::Giant);
        gs->enemyGiant = FigureTemplate(PlayerType::AI, CharacterType::Giant);
        gs->playerArcher = FigureTemplate(PlayerType::Player, CharacterType::MiddleArcher);
        gs->enemyArcher = FigureTemplate(PlayerType::AI, CharacterType::MiddleArcher);
        gs->playerCannoneer = FigureTemplate(PlayerType::Player, CharacterType::Cannonier);
        gs->enemyCannoneer = FigureTemplate(PlayerType::AI, CharacterType::Cannonier);
        gs->sword = SwordTemplate();
        gs->deathStickmenMaterial = &GetPalette().death;
    }
    // The army's group anchors (placed at the level's spawn points by each send) and the
    // giants' start points, a little in front of each castle; the opponent's face the player.
    gm.attakersPlayerParent = Anchor("AttackersPlayerParent", Vector3(0.f, 1.f, 4.f), false);
    gm.attakersEnemyParent = Anchor("AttackersEnemyParent", Vector3(0.f, 1.f, 26.f), true);
    gm.giantPlayerParent = Anchor("GiantPlayerParent", Vector3(0.f, 1.f, 5.f), false);
    gm.giantEnemyParent = Anchor("GiantEnemyParent", Vector3(0.f, 1.f, 25.f), true);
    // The middle archers rise out of the ground a little in front of their castle and walk to
    // their stand lines (z = 12 and z = 18); the cannoneers roll out beside the giants.
    gm.archersPlayerParent = Anchor("ArchersPlayerParent", Vector3(0.f, 1.f, 6.f), false);
    gm.archersEnemyParent = Anchor("ArchersEnemyParent", Vector3(0.f, 1.f, 24.f), true);
    gm.PlayerMiddleArchersStopPostion =
        Anchor("PlayerMiddleArchersStopPostion", Vector3(0.f, 0.f, 12.f), false);
    gm.EnemyMiddleArchersStopPostion =
        Anchor("EnemyMiddleArchersStopPostion", Vector3(0.f, 0.f, 18.f), true);
    gm.PlayerCannoneersSpawnPostion =
        Anchor("PlayerCannoneersSpawnPostion", Vector3(0.f, 0.f, 6.5f), false);
    gm.EnemyCannoneersSpawnPostion =
        Anchor("EnemyCannoneersSpawnPostion", Vector3(0.f, 0.f, 23.5f), true);
    GameObject::Create("CannoneersManager")->AddComponent<game::CannoneersManager>();
    BuildBlastDust();
    BuildLogs(gm);
}

}  // namespace content
