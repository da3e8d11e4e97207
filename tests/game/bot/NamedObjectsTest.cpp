#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "game/bot/NamedObjects.h"

namespace {

using engine::GameObject;
using Objects = std::vector<GameObject*>;

// The index is kept between frames, so what matters is that it follows objects made and
// freed after it was filled, and never hands out an object that is gone.
TEST(NamedObjects, FollowsObjectsMadeAndFreedAfterTheIndexWasFilled) {
    engine::World world;
    game::NamedObjects named;
    named.Watch({"Play", "Next"});
    GameObject* play = GameObject::Create("Play");
    GameObject::Create("Other");
    EXPECT_EQ(named.Named("Play"), Objects{play});
    EXPECT_TRUE(named.Named("Next").empty());

    GameObject* next = GameObject::Create("Next");
    GameObject* play2 = GameObject::Create("Play", &play->transform());
    EXPECT_EQ(named.Named("Next"), Objects{next});
    EXPECT_EQ(named.Named("Play"), (Objects{play, play2})) << "in creation order";

    engine::Destroy(play);  // and its child with it
    world.Frame(1.f / 60.f);
    EXPECT_TRUE(named.Named("Play").empty());
    EXPECT_EQ(named.Named("Next"), Objects{next});

    GameObject* late = GameObject::Create("Retry");
    EXPECT_EQ(named.Named("Retry"), Objects{late}) << "a name first asked for later";
}

}  // namespace
