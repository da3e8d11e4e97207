#include "content/Layers.h"

#include <string>

#include "engine/core/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/base/Log.h"
#include "game/core/GlobalSettings.h"

namespace content {

namespace {

struct SideLayers {
    int playerWeapons = layer::PlayerWeapons, enemyWeapons = layer::EnemyWeapons;
    int playerObjects = layer::PlayerObjects, enemyObjects = layer::EnemyObjects;
};

SideLayers Current() {
    SideLayers s;
    if (game::GlobalSettings* gs = game::GlobalSettings::instance.get()) {
        s.playerWeapons = gs->playerWeaponsLayerID;
        s.enemyWeapons = gs->enemyWeaponsLayerID;
        s.playerObjects = gs->playerObjectsLayerID;
        s.enemyObjects = gs->enemyObjectsLayerID;
    }
    return s;
}

}  // namespace

int ObjectsLayer(bool playerSide) {
    SideLayers s = Current();
    return playerSide ? s.playerObjects : s.enemyObjects;
}

void DeclareLayers() {
    using engine::Layers;
    using engine::Physics;
    const SideLayers s = Current();
    // An arrow hits an object when (arrow on 7, object on 6) or (arrow on 8, object on 12).
    auto pairs = [](int weapon, int object) {
        return (weapon == 7 && object == 6) || (weapon == 8 && object == 12);
    };
    if (!pairs(s.playerWeapons, s.enemyObjects) || !pairs(s.enemyWeapons, s.playerObjects) ||
        pairs(s.playerWeapons, s.playerObjects) || pairs(s.enemyWeapons, s.enemyObjects))
        engine::Log::Error("Layers: weapons " + std::to_string(s.playerWeapons) + "/" +
                           std::to_string(s.enemyWeapons) + " and objects " +
                           std::to_string(s.playerObjects) + "/" + std::to_string(s.enemyObjects) +
                           " (player/opponent) do not pair each side's arrows with the other "
                           "side's objects (7 with 6, 8 with 12)");

    Layers::Clear();
    Layers::SetName(layer::Default, "Default");
    Layers::SetName(layer::TransparentFX, "TransparentFX");
    Layers::SetName(layer::Ground, "Ground");
    Layers::SetName(layer::FallenBricks, "FallenBricks");
    Layers::SetName(s.playerWeapons, "PlayerWeapons");
    Layers::SetName(s.enemyWeapons, "EnemyWeapons");
    Layers::SetName(s.playerObjects, "PlayerObjects");
    Layers::SetName(s.enemyObjects, "EnemyObjects");

    for (int a = 0; a < Physics::kLayerCount; ++a)
        for (int b = 0; b < Physics::kLayerCount; ++b)
            Physics::IgnoreLayerCollision(a, b, false);
    for (int l = 0; l < Physics::kLayerCount; ++l)
        Physics::IgnoreLayerCollision(layer::TransparentFX, l);  // effects touch nothing
    // Arrows meet the other side's objects, the ground and scenery, never each other nor
    // their own side.
    for (int w : {s.playerWeapons, s.enemyWeapons})
        for (int o : {s.playerWeapons, s.enemyWeapons})
            Physics::IgnoreLayerCollision(w, o);
    Physics::IgnoreLayerCollision(s.playerWeapons, s.playerObjects);
    Physics::IgnoreLayerCollision(s.enemyWeapons, s.enemyObjects);
    // A destroyed castle's bricks fall through each other and through the castle's base to
    // the ground, where they are cleared: no pile is left to simulate, and the collapse costs
    // one contact per brick.
    for (int l = 0; l < Physics::kLayerCount; ++l)
        if (l != layer::Ground) Physics::IgnoreLayerCollision(layer::FallenBricks, l);
}

}  // namespace content
