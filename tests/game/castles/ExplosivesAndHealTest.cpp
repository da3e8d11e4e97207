#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/MatchStats.h"
#include "game/shooting/Arrow.h"
#include "tests/game/castles/CastleFixture.h"

using engine::GameObject;
using engine::Vector3;
using game::PlayerType;

namespace {

class Explosives : public CastleWorld {
  protected:
    // Whether any archer of `side`'s castle holds an armed arrow.
    int ArmedArchers(PlayerType side) {
        int n = 0;
        for (auto* b : cm->Blocks(side))
            for (auto* p : b->players)
                n += p && p->HasExplosive();
        return n;
    }
    // A walking character of `side` standing at `at`, with the body and capsule a unit has.
    game::Player* Walker(PlayerType side, Vector3 at) {
        GameObject* o = Make("Attacker");
        o->tag = "Player";
        o->layer = content::layer::ObjectsOf(side);
        o->transform().SetPosition(at);
        auto* rb = o->AddComponent<engine::Rigidbody>();
        rb->SetKinematic(true);
        auto* col = o->AddComponent<engine::CapsuleCollider>();
        auto* p = o->AddComponent<game::Player>();
        p->character.characterType = game::CharacterType::Attacker;
        p->character.health = 5.f;
        p->character.rigidbody = rb;
        p->character.capsuleCollider = col;
        return p;
    }
};

TEST_F(Explosives, ArmingServesAbleBlocksOnceAndTheOpponentOnItsLevelAndClock) {
    BuildCastles();
    auto& stats = game::MatchStats::current;
    // An emptied player block is passed over even if an archer still shows on it.
    game::CastleBlock* empty = cm->playerCastleBlocks[0];
    const int emptyArchers = static_cast<int>(empty->players.size());
    empty->maxCapacity = 0;
    cm->SetExplosives(PlayerType::Player);
    EXPECT_TRUE(cm->hasPlayerActivatedExplosives);
    EXPECT_NE(cm->explosivesTargetPlayer, Vector3(0.f)) << "a point on the opponent's castle";
    int armedOnEmpty = 0;
    for (auto* p : empty->players)
        armedOnEmpty += p->HasExplosive();
    EXPECT_EQ(armedOnEmpty, 0);
    EXPECT_GT(emptyArchers, 0);
    EXPECT_GT(ArmedArchers(PlayerType::Player), 0);
    EXPECT_FALSE(cm->CanActivateExplosives(PlayerType::Player)) << "one arming per shot";
    EXPECT_TRUE(cm->CanActivateExplosives(PlayerType::AI));
    const Vector3 point = cm->explosivesTargetPlayer;
    cm->SetExplosives(PlayerType::Player);
    EXPECT_EQ(cm->explosivesTargetPlayer, point) << "the point is chosen once per arming";
    EXPECT_EQ(stats.of(PlayerType::Player).explosives, 1);

    auto& levels = game::LevelManager::Get();
    settings->minLevelToActivateExplosiveArrows = 3;
    cm->timeToSetExplosives = 20.f;
    cm->setExplosivesTimer = 0.f;
    cm->explosivesCount = 3;
    levels.level = 2;
    cm->CheckExplosivesBooster();
    EXPECT_EQ(ArmedArchers(PlayerType::AI), 0) << "below its level";
    levels.level = 3;
    cm->CheckExplosivesBooster();
    EXPECT_GT(ArmedArchers(PlayerType::AI), 0);
    EXPECT_TRUE(cm->hasEnemyActivatedExplosives);
    EXPECT_FLOAT_EQ(cm->setExplosivesTimer, 20.f);
    cm->CheckExplosivesBooster();  // its clock runs
    EXPECT_EQ(stats.of(PlayerType::AI).explosives, 1);

    // With a count of 0 nothing is armed, but the clock starts again.
    cm->DisableExplosives();
    for (auto* b : cm->enemyCastleBlocks)
        for (auto* p : b->players)
            p->ActivateExplosive(false);
    cm->hasEnemyActivatedExplosives = false;
    cm->explosivesCount = 0;
    cm->setExplosivesTimer = 0.f;
    cm->CheckExplosivesBooster();
    EXPECT_EQ(ArmedArchers(PlayerType::AI), 0);
    EXPECT_FLOAT_EQ(cm->setExplosivesTimer, 20.f);
    EXPECT_EQ(stats.of(PlayerType::AI).explosives, 1);
}

TEST_F(Explosives, ABlastThrowsTheBricksAndHurtsTheCharactersWithinItsRadiusOnly) {
    BuildCastles();
    Step(1);
    // Centred at the feet of an archer of the opponent's third storey.
    game::CastleBlock* block = cm->enemyCastleBlocks[2];
    game::Player* archer = block->players[0];
    ASSERT_TRUE(archer->gameObject().activeInHierarchy());
    const Vector3 at = archer->transform().position() - Vector3(0.f, 0.3f, 0.f);
    const float radius = 1.5f;
    game::Player* near = Walker(PlayerType::AI, at + Vector3(0.5f, 0.f, 0.f));
    game::Player* far = Walker(PlayerType::AI, at + Vector3(6.f, 0.f, 0.f));
    game::Player* mine = Walker(PlayerType::Player, at + Vector3(0.f, 0.f, 0.5f));
    Step(1);

    const int thrown = cm->ExplosionBlast(PlayerType::AI, at, radius, 100.f);
    EXPECT_GT(thrown, 1);
    int inside = 0, outside = 0;
    for (auto* side : {&cm->enemyCastleBlocks, &cm->playerCastleBlocks})
        for (auto* b : *side)
            for (auto* brick : b->bricks) {
                if (!b->gameObject().activeSelf()) continue;
                // How far the brick's nearest face is from the centre of the blast.
                const float d = glm::length(brick->col->ClosestPoint(at) - at);
                const bool loose = !brick->rb->isKinematic();
                if (side == &cm->enemyCastleBlocks && d < radius - 0.05f) {
                    EXPECT_TRUE(loose) << "a brick " << d << " from the blast";
                    inside += loose;
                } else if (d > radius + 0.05f || side == &cm->playerCastleBlocks) {
                    EXPECT_FALSE(loose) << "a brick " << d << " from the blast";
                    outside += !loose;
                }
            }
    EXPECT_GT(inside, 0);
    EXPECT_GT(outside, 100);
    EXPECT_LE(inside, thrown);
    EXPECT_LT(near->character.health, 5.f);
    EXPECT_FALSE(near->character.rigidbody->isKinematic()) << "thrown by the blast";
    EXPECT_FLOAT_EQ(far->character.health, 5.f);
    EXPECT_TRUE(far->character.rigidbody->isKinematic());
    EXPECT_FLOAT_EQ(mine->character.health, 5.f) << "the other side's blast";
    ASSERT_NE(archer->character.rigidbody, nullptr);
    EXPECT_TRUE(archer->character.rigidbody->isKinematic())
        << "castle archers are left to the bricks";
    // A second blast at the same spot finds no intact brick left there.
    EXPECT_EQ(cm->ExplosionBlast(PlayerType::AI, at, 0.3f, 100.f), 0);
}

class Healing : public CastleWorld {
  protected:
    // Knocks `n` bricks of block `index` of `side` out of their places.
    void Knock(PlayerType side, size_t index, int n) {
        auto& bricks = cm->Blocks(side)[index]->bricks;
        for (int i = 0; i < n; ++i)
            bricks[static_cast<size_t>(i)]->SetEnabled(false);
    }
};

TEST_F(Healing, AHealRebuildsTheMostDamagedBlockAndStopsAtTheStartHealth) {
    BuildCastles();
    auto& stats = game::MatchStats::current;
    Knock(PlayerType::Player, 1, 2);
    Knock(PlayerType::Player, 3, 5);
    const float start = cm->playerStartHP;
    ASSERT_GT(start, 60.f);

    cm->playerHealth = start - 10.f;
    cm->Heal(PlayerType::Player);
    EXPECT_FLOAT_EQ(cm->playerHealth, start) << "capped at the castle's start health";
    EXPECT_EQ(cm->playerCastleBlocks[3]->GetDisabledBricksCount(), 0);
    EXPECT_EQ(cm->playerCastleBlocks[1]->GetDisabledBricksCount(), 2) << "one block a heal";
    EXPECT_TRUE(cm->playerCastleBlocks[0]->healVfx->activeSelf());
    Simulate(3.f);
    EXPECT_FLOAT_EQ(cm->playerHealthBar->fillAmount, 1.f);

    cm->playerHealth = start - 50.f;
    cm->Heal(PlayerType::Player);
    EXPECT_FLOAT_EQ(cm->playerHealth, start - 20.f) << "a heal gives 30";
    EXPECT_EQ(cm->playerCastleBlocks[1]->GetDisabledBricksCount(), 0);
    cm->Heal(PlayerType::Player);  // nothing fallen: no block changes, health still rises
    EXPECT_FLOAT_EQ(cm->playerHealth, start);

    // The opponent heals its own castle the same way.
    Knock(PlayerType::AI, 4, 3);
    cm->enemyHealth = cm->enemyStartHp - 40.f;
    cm->Heal(PlayerType::AI);
    EXPECT_FLOAT_EQ(cm->enemyHealth, cm->enemyStartHp - 10.f);
    EXPECT_EQ(cm->enemyCastleBlocks[4]->GetDisabledBricksCount(), 0);
    EXPECT_EQ(stats.of(PlayerType::Player).heal, 3);
    EXPECT_EQ(stats.of(PlayerType::AI).heal, 1);

    // A fallen castle is not rebuilt.
    cm->enemyHealth = 0.f;
    cm->Heal(PlayerType::AI);
    EXPECT_EQ(cm->enemyHealth, 0.f);
    EXPECT_EQ(stats.of(PlayerType::AI).heal, 1);
}

}  // namespace

namespace {

// The opponent's defence clocks: a look at its castle after a hit (its dome), shields while it
// has walkers, a heal once a whole heal's worth is lost; and nothing once the match is over.
TEST_F(Healing, TheOpponentDefendsOnItsClocksWhileTheMatchRuns) {
    BuildCastles();
    content::WireMatch();
    auto& used = game::MatchStats::current.of(PlayerType::AI);
    game::LevelManager::Get().level = 8;
    cm->useShieldProbability = 9;
    cm->healTimer = 0.f;
    cm->charactersEnableShieldTimer = 0.f;
    cm->enemyHealth = cm->enemyStartHp - game::CastlesManager::kCastleHealAmount;
    gm->activeAttackersCountEnemy = 1;

    gm->isGameStarted = false;  // over
    cm->OpponentDefence(0.1f);
    EXPECT_EQ(used.heal + used.castle_shield + used.shield, 0);

    gm->isGameStarted = true;
    cm->OpponentDefence(0.1f);
    EXPECT_EQ(used.heal, 1);
    EXPECT_EQ(used.castle_shield, 1) << "hit since the last look";
    EXPECT_EQ(used.shield, 1);
    EXPECT_FLOAT_EQ(cm->enemyHealth, cm->enemyStartHp);
    // Each waits for its own clock before the next use.
    cm->EnemyCastleShieldEnabled(false);
    cm->enemyHealth -= game::CastlesManager::kCastleHealAmount + 5.f;
    cm->OpponentDefence(0.1f);
    EXPECT_EQ(used.heal + used.castle_shield + used.shield, 3);
    cm->OpponentDefence(gm->GetAIDifficulty().timeBetweenCheckingCastleHealth);
    EXPECT_EQ(used.castle_shield, 2);
    cm->OpponentDefence(cm->timeToHeal);
    EXPECT_EQ(used.heal, 2);
    EXPECT_EQ(used.shield, 1) << "its countdown runs in the frame step, with the other clocks";
    cm->charactersEnableShieldTimer = 0.f;
    cm->OpponentDefence(0.1f);
    EXPECT_EQ(used.shield, 2);
}

}  // namespace
