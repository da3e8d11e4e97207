#pragma once

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "game/core/Types.h"

namespace content {

// The shared look of the game: one material per look so that the renderer batches.
struct Palette {
    engine::Material playerBody, enemyBody;  // blue #3B7DD8, orange #E8772E
    engine::Material playerTrim, enemyTrim;  // helmets and shields, darker side colour
    engine::Material skin, death;            // death greys the body before it shrinks
    engine::Material wood, iron, gold;       // bows by arrows level
    engine::Material playerStone, playerStoneTrim, playerFloor;  // cool grey
    engine::Material enemyStone, enemyStoneTrim, enemyFloor;     // warm sandstone
    engine::Material playerBroken, enemyBroken;  // a knocked-out brick: lighter broken ends
    engine::Material grass, dirt, meadow, flagPlayer, flagEnemy;
    // Roofs in the side's colour, darkened to slate and tile; the player's see-through twin
    // shows the archers under it to a camera looking down over the castle.
    engine::Material playerRoof, enemyRoof, playerRoofSeeThrough;
};
Palette& GetPalette();

// The stick figure's animation states ("State": 0 idle, 1 fight, 2 run, 4 die, 5 shield) and
// the bow draw "ArrowAttack", played at a normalised time and finishing on its own.
std::shared_ptr<const engine::AnimatorController> StickFigureController();

// The cannon's controller: "idle", and "fire" (the barrel's recoil) on the trigger "ShotCannon".
std::shared_ptr<const engine::AnimatorController> CannonController();

// A character of `kind` for `side`: stick figure, body, capsule, animator, aim rig, weapon and
// shield holders (one model per arrows level), and a configured Player. Its origin is at the
// feet; it is about 1.8 tall (a giant 2.5 times that). Side is shown by colour and by shape:
// round helmet and round shield for the player, pointed helmet and kite shield for the opponent.
engine::Template FigureTemplate(game::PlayerType side, game::CharacterType kind);

}  // namespace content
