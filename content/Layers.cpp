#include "content/Layers.h"

#include "engine/core/Layers.h"
#include "engine/physics/Physics.h"

namespace content {

void DeclareLayers() {
    using engine::Layers;
    using engine::Physics;
    Layers::Clear();
    Layers::SetName(layer::Default, "Default");
    Layers::SetName(layer::TransparentFX, "TransparentFX");
    Layers::SetName(layer::Ground, "Ground");
    Layers::SetName(layer::FallenBricks, "FallenBricks");
    Layers::SetName(layer::PlayerWeapons, "PlayerWeapons");
    Layers::SetName(layer::EnemyWeapons, "EnemyWeapons");
    Layers::SetName(layer::PlayerObjects, "PlayerObjects");
    Layers::SetName(layer::EnemyObjects, "EnemyObjects");
    Layers::SetName(layer::CastleShields, "CastleShields");

    for (int a = 0; a < Physics::kLayerCount; ++a)
        for (int b = 0; b < Physics::kLayerCount; ++b)
            Physics::IgnoreLayerCollision(a, b, false);
    for (int l = 0; l < Physics::kLayerCount; ++l)
        Physics::IgnoreLayerCollision(layer::TransparentFX, l);  // effects touch nothing
    // Arrows meet the other side's objects, the ground and scenery, never each other nor
    // their own side.
    for (int w : {layer::PlayerWeapons, layer::EnemyWeapons})
        for (int o : {layer::PlayerWeapons, layer::EnemyWeapons})
            Physics::IgnoreLayerCollision(w, o);
    for (game::PlayerType side : {game::PlayerType::Player, game::PlayerType::AI})
        Physics::IgnoreLayerCollision(layer::WeaponsOf(side), layer::ObjectsOf(side));
    // The domes stop arrows' charges and nothing else: bricks, characters and logs pass.
    for (int l = 0; l < Physics::kLayerCount; ++l)
        if (l != layer::PlayerWeapons && l != layer::EnemyWeapons)
            Physics::IgnoreLayerCollision(layer::CastleShields, l);
    // A destroyed castle's bricks fall through each other and through the castle's base to
    // the ground, where they are cleared: no pile is left to simulate, and the collapse costs
    // one contact per brick.
    for (int l = 0; l < Physics::kLayerCount; ++l)
        if (l != layer::Ground) Physics::IgnoreLayerCollision(layer::FallenBricks, l);
}

}  // namespace content
