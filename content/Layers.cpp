#include "content/Layers.h"

#include "engine/core/Layers.h"
#include "engine/physics/Physics.h"

namespace content {

void DeclareLayers() {
    using engine::Layers;
    using engine::Physics;
    struct Named {
        int layer;
        const char* name;
    };
    static const Named kNames[] = {
        {layer::Default, "Default"},          {layer::TransparentFX, "TransparentFX"},
        {layer::EnemyObjects, "EnemyObjects"}, {layer::PlayerWeapons, "PlayerWeapons"},
        {layer::EnemyWeapons, "EnemyWeapons"}, {layer::Ground, "Ground"},
        {layer::PlayerObjects, "PlayerObjects"}, {layer::FallenBricks, "FallenBricks"},
    };
    Layers::Clear();
    for (const Named& n : kNames)
        Layers::SetName(n.layer, n.name);

    for (int a = 0; a < Physics::kLayerCount; ++a)
        for (int b = 0; b < Physics::kLayerCount; ++b)
            Physics::IgnoreLayerCollision(a, b, false);
    // Effects touch nothing.
    for (int l = 0; l < Physics::kLayerCount; ++l)
        Physics::IgnoreLayerCollision(layer::TransparentFX, l);
    // Arrows meet the other side's objects, the ground and untagged scenery, never each other
    // nor their own side.
    const int weapons[] = {layer::PlayerWeapons, layer::EnemyWeapons};
    for (int w : weapons) {
        for (int o : weapons)
            Physics::IgnoreLayerCollision(w, o);
        Physics::IgnoreLayerCollision(w, layer::FallenBricks);
    }
    Physics::IgnoreLayerCollision(layer::PlayerWeapons, layer::PlayerObjects);
    Physics::IgnoreLayerCollision(layer::EnemyWeapons, layer::EnemyObjects);
    // A destroyed castle's bricks fall through each other to the ground, where they are cleared:
    // no pile is left to simulate, and the collapse costs one contact per brick.
    for (int l = 0; l < Physics::kLayerCount; ++l)
        if (l != layer::Ground && l != layer::Default)
            Physics::IgnoreLayerCollision(layer::FallenBricks, l);
}

}  // namespace content
