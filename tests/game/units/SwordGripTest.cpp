#include <functional>

#include "engine/core/GameObject.h"
#include "game/units/Player.h"
#include "tests/game/units/UnitsFixture.h"

namespace {

engine::Transform* FindBone(engine::Transform* t, const std::string& name) {
    if (t->gameObject().name == name) return t;
    for (engine::Transform* c : t->children())
        if (engine::Transform* f = FindBone(c, name)) return f;
    return nullptr;
}

// Every swordsman of either side, a giant as much as an attacker, holds its sword by the hilt:
// the hilt's middle in the fist (the end of the forearm), the blade pointing away from it,
// whatever the turn and offset its side's arming gives the blade.
TEST_F(UnitsWorld, EverySwordsmanHoldsItsSwordByTheHilt) {
    for (auto side : {game::PlayerType::Player, game::PlayerType::AI}) {
        ASSERT_TRUE(gm->SendGiant(side));
        ASSERT_TRUE(gm->SendAttackers(side));
    }
    Simulate(3.f);  // out of the pop-in, swinging or marching
    int checked = 0;
    for (auto side : {game::PlayerType::Player, game::PlayerType::AI})
        for (auto kind : {game::CharacterType::Giant, game::CharacterType::Attacker})
            for (game::Player* p : gm->UnitsOf(side, kind)) {
                if (!p->gameObject().activeInHierarchy() || !p->sword) continue;
                engine::Transform* hand = FindBone(&p->transform(), "HandR");
                engine::Transform* hilt = FindBone(&p->sword->transform(), "Hilt");
                engine::Transform* blade = FindBone(&p->sword->transform(), "Blade");
                ASSERT_TRUE(hand && hilt && blade);
                const float size = p->transform().localScale().x;  // a giant is 2.5 times
                SCOPED_TRACE(std::string(side == game::PlayerType::Player ? "blue " : "orange ") +
                             (kind == game::CharacterType::Giant ? "giant" : "attacker"));
                EXPECT_LT(glm::distance(hand->position(), hilt->position()), 0.02f * size);
                EXPECT_GT(glm::distance(hand->position(), blade->position()), 0.3f * size);
                ++checked;
            }
    EXPECT_GE(checked, 4);
}

}  // namespace
