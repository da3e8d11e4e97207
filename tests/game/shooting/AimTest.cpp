/*
 * Takes the player's and the opponent's aim through press, drag and release by calling the
 * handlers on cm directly, then reads back the state they share: the finger's point, the smoothed
 * target, the preview curve with its dots, the end sphere, the marker and the arc heights. SetUp
 * builds the objects these handlers move, so no scene is loaded. A press has to come before its
 * drags, and a release ends the aim. The last test calls no handlers and lets simulated time run
 * the ability clocks through the input object instead.
 */
#include <gtest/gtest.h>

#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/core/MatchStats.h"

#include <map>

#include "engine/core/Layers.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "game/shooting/Indicator.h"
#include "game/units/Player.h"
#include "tests/game/shooting/ShootingFixture.h"

using engine::GameObject;
using engine::Vector3;
using game::PlayerType;

namespace {

class Aim : public ShootingWorld {
  protected:
    void SetUp() override {
        ShootingWorld::SetUp();
        MakeCastles();
        cm->playerAimPoint = Make("PlayerAimPoint");
        cm->targetPlayer = Make("TargetPlayer");
        cm->targetPlayer->transform().SetPosition(Vector3(0.f, 0.f, 20.f));
        cm->startPoint = Make("StartPoint");
        cm->startPoint->transform().SetPosition(Vector3(0.f, 6.f, 1.f));
        // The dots' parent and the end sphere start hidden, so the checks after a press prove that
        // the press turned them on.
        cm->dotsParent = Make("Dots");
        cm->dotsParent->SetActive(false);
        cm->endSphere = Make("EndSphere");
        cm->endSphere->SetActive(false);
        cm->dotsLocalScale = Vector3(0.15f);
        // Twice as many dots as a preview uses: with splits at 5 there are 10, and a preview must
        // show exactly 5 and leave the rest hidden.
        for (int i = 0; i < 2 * cm->splits; ++i) {
            GameObject* d = Make("Dot", &cm->dotsParent->transform());
            d->SetActive(false);
            cm->dots.push_back(&d->transform());
        }
        GameObject* marker = Make("Indicator");
        Make("Sprite", &marker->transform())->AddComponent<engine::MeshRenderer>(nullptr, &white);
        cm->indicator = marker->AddComponent<game::Indicator>();
        cm->camTransform = &Make("Camera")->transform();
        cm->camTransform->SetPosition(Vector3(0.f, 14.f, -12.f));
        cm->enemyAimPoint = Make("EnemyAimPoint");
        cm->enemyAimPointTmp = Make("EnemyAimPointTmp");
        cm->targetEnemy = Make("TargetEnemy");
        cm->playerCastleAttackersTarget = &Make("PlayerCastlePoint")->transform();
        cm->playerCastleAttackersTarget->SetPosition(Vector3(0.f, 1.f, 2.5f));
        Step(1);
    }

    // A player's castle of `blocks` blocks, each with one active archer at height 2 x index.
    void PlayerCastle(int blocks) {
        // Starting from an empty list means that a target picked from the castle can only be one
        // of the archers made here.
        cm->playerCastleBlocks.clear();
        for (int b = 0; b < blocks; ++b) {
            auto* block = Make("Block")->AddComponent<game::CastleBlock>();
            GameObject* o = Make("Archer", &block->transform());
            o->transform().SetPosition(Vector3(static_cast<float>(b), 2.f * b, 0.f));
            block->players = {o->AddComponent<game::Player>()};
            block->maxCapacity = 1;
            cm->playerCastleBlocks.push_back(block);
        }
    }

    Vector3 Pos(GameObject* o) const { return o->transform().position(); }
    // Counts each dot's own flag, not its visibility in the scene, so a hidden parent does not
    // bring the count to zero.
    int ShownDots() const {
        int n = 0;
        for (auto* d : cm->dots)
            n += d->gameObject().activeSelf();
        return n;
    }

    // A member and not a local of SetUp, because the marker's renderer is handed its address and
    // is still in use after SetUp returns.
    engine::Material white;
};

TEST_F(Aim, APressThatFindsNothingStartsAtTheFixedPointAndLeavesTheTarget) {
    cm->InputDownPlayer(0.f, 0.f);
    EXPECT_EQ(cm->mousePos, Vector3(0.f, 0.f, 3.f));
    EXPECT_EQ(Pos(cm->targetPlayer), Vector3(0.f, 0.f, 20.f));
    EXPECT_TRUE(cm->dotsParent->activeSelf());
    EXPECT_TRUE(cm->endSphere->activeSelf());
    EXPECT_EQ(cm->endSphere->transform().localScale(), Vector3(1.f));
    EXPECT_FALSE(cm->settedToTrueRP);

    // On the field the sphere cast lands near the fixed point and takes the target there.
    engine::Layers::SetName(9, "Ground");
    GameObject* ground = Make("Ground");
    ground->layer = 9;
    // The box is 1 high and centred at y -0.5, so its top is at y 0, the height expected of the
    // hit below.
    ground->transform().SetPosition(Vector3(0.f, -0.5f, 15.f));
    ground->transform().SetLocalScale(Vector3(40.f, 1.f, 60.f));
    ground->AddComponent<engine::BoxCollider>();
    // The mask bit has to match the ground's layer 9, or the cast would pass the ground by.
    cm->rayLayer = 1u << 9;
    Step(1);
    cm->InputDownPlayer(0.f, 0.f);
    EXPECT_NEAR(cm->mousePos.y, 0.f, 1e-3f);
    EXPECT_NEAR(cm->mousePos.z, 3.f, 1.f);
    EXPECT_EQ(Pos(cm->targetPlayer), cm->mousePos);
}

// A drag clamps the old point and only then subtracts the finger's step, so the point may stand
// outside the range until the next drag. With maxZ at 37, z goes from 90 to 37 and then to 37 + 2
// = 39, and the following drag of zero brings it back to 37.
TEST_F(Aim, DragClampsFirstAndStepsSecond) {
    cm->InputDownPlayer(0.f, 0.f);
    cm->mousePos = Vector3(30.f, 0.f, 90.f);  // pushed far out
    cm->InputDragPlayer(-1.f, -2.f);          // a finger moving right and up
    EXPECT_FLOAT_EQ(cm->mousePos.x, cm->maxX + 1.f);
    EXPECT_FLOAT_EQ(cm->mousePos.z, cm->maxZ + 2.f);
    cm->InputDragPlayer(0.f, 0.f);
    EXPECT_FLOAT_EQ(cm->mousePos.x, cm->maxX);
    EXPECT_FLOAT_EQ(cm->mousePos.z, cm->maxZ);
    cm->mousePos = Vector3(-30.f, 0.f, -5.f);
    cm->InputDragPlayer(1.f, 1.f);
    EXPECT_FLOAT_EQ(cm->mousePos.x, cm->minX - 1.f);
    EXPECT_FLOAT_EQ(cm->mousePos.z, cm->minZ - 1.f);
    // The target follows by the smoothing speed, not at once.
    const Vector3 before = Pos(cm->targetPlayer);
    // The share of the gap covered in one frame, capped at 1 so that a long frame can't carry the
    // target past the finger's point.
    const float k = std::min(1.f, cm->aimFollowSpeed * engine::Time::deltaTime);
    cm->InputDragPlayer(0.f, 0.f);
    EXPECT_NEAR(glm::length(Pos(cm->targetPlayer) - (before + (cm->mousePos - before) * k)), 0.f,
                1e-4f);
}

TEST_F(Aim, PreviewHasSplitsPointsOnTheRaisedCurveAndItsDots) {
    ASSERT_EQ(cm->splits, 5);
    cm->InputDownPlayer(0.f, 0.f);
    cm->mousePos = Vector3(2.f, 0.f, 20.f);
    cm->InputDragPlayer(0.f, 0.f);
    const Vector3 s = Pos(cm->startPoint), e = cm->mousePos;
    ASSERT_EQ(cm->pathVertsList.size(), 5u);
    // The control point is the middle of the two ends, raised by a third of their distance. Here s
    // is (0, 6, 1) and e is (2, 0, 20), about 20.02 apart, so c is about (1, 3 + 6.67, 10.5). Of
    // the five points the second, at t 0.25, is then the highest, at about y 7.0.
    const Vector3 c = (s + e) / 2.f + Vector3(0.f, glm::length(s - e) / 3.f, 0.f);
    for (int i = 0; i < 5; ++i) {
        const float t = i / 4.f;
        const Vector3 q = (1 - t) * (1 - t) * s + 2 * (1 - t) * t * c + t * t * e;
        EXPECT_NEAR(glm::length(cm->pathVertsList[i] - q), 0.f, 1e-4f) << i;
    }
    EXPECT_EQ(cm->pathVertsList.front(), s);
    EXPECT_EQ(cm->pathVertsList.back(), e);
    EXPECT_EQ(ShownDots(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(cm->dots[i]->position(), cm->pathVertsList[i]);
    // The highest point: no preview point stands above it.
    const Vector3 top = cm->MaxHeight();
    for (const Vector3& p : cm->pathVertsList)
        EXPECT_LE(p.y, top.y);
}

TEST_F(Aim, DepthSetsTheAimHeightAndTheDotSize) {
    // At z 20.5 the depth is (20.5 - 4) / (37 - 4) = 0.5 of the range, and half of the full height
    // 8 is 4. At minZ the same sum would give 0, where 0.01 is expected instead.
    struct Case {
        float z, height, dot;
    } cases[] = {
        {4.f, 0.01f, 0.075f},  // minZ: lowest arc, smallest dots
        {37.f, 8.f, 0.15f},    // maxZ: the full height
        {20.5f, 4.f, 0.075f},  // halfway: 0.15 x 0.5 clamps to the smallest
    };
    for (const Case& c : cases) {
        cm->InputDownPlayer(0.f, 0.f);
        // Target and finger's point start at the same place, so the smoothing has no gap to close
        // and the case's depth holds from the first drag.
        cm->targetPlayer->transform().SetPosition(Vector3(0.f, 0.f, c.z));
        cm->mousePos = Vector3(0.f, 0.f, c.z);
        cm->InputDragPlayer(0.f, 0.f);  // heights are taken after the dots: drag twice
        cm->InputDragPlayer(0.f, 0.f);
        EXPECT_NEAR(cm->heightPlayer, c.height, 1e-4f) << c.z;
        EXPECT_NEAR(cm->dots[0]->localScale().x, c.dot, 1e-4f) << c.z;
    }
}

TEST_F(Aim, ReleaseHidesThePreviewAndShowsTheMarkerAtTheTarget) {
    cm->InputDownPlayer(0.f, 0.f);
    cm->mousePos = Vector3(3.f, 0.f, 25.f);
    for (int i = 0; i < 30; ++i) {
        cm->InputDragPlayer(0.f, 0.f);
        Step(1);
    }
    cm->InputUpPlayer(0.f, 0.f);
    EXPECT_EQ(cm->mousePos, Vector3(0.f, 0.f, 3.f));
    EXPECT_FALSE(cm->dotsParent->activeSelf());
    EXPECT_FALSE(cm->endSphere->activeSelf());
    // Read after the release, so the marker is compared with wherever the smoothed target really
    // stopped, not with the finger's point.
    const Vector3 t = Pos(cm->targetPlayer);
    EXPECT_EQ(Pos(&cm->indicator->gameObject()), Vector3(t.x, 1.1f, t.z));
    EXPECT_TRUE(cm->indicator->showing());
    EXPECT_EQ(cm->maxHeight, cm->MaxHeight());
    cm->DisableIndicator();
    // The marker needs time to pop out, so showing() is asked only after some frames have passed.
    Simulate(0.3f);
    EXPECT_FALSE(cm->indicator->showing()) << "it pops out and counts as gone";
}

TEST_F(Aim, ArmedExplosivesHideThePreviewAndDriftTheAimToTheMiddleLine) {
    // Armed before the press, because the press itself decides whether the dots show and doubles
    // the end sphere and the marker.
    cm->hasPlayerActivatedExplosives = true;
    cm->explosivesTargetPlayer = Vector3(4.f, 3.f, 28.f);
    cm->InputDownPlayer(0.f, 0.f);
    EXPECT_FALSE(cm->dotsParent->activeSelf());
    EXPECT_EQ(cm->endSphere->transform().localScale(), Vector3(2.f));
    EXPECT_EQ(cm->indicator->transform().localScale(), Vector3(2.f));
    for (int i = 0; i < 120; ++i) {
        cm->InputDragPlayer(5.f, 5.f);  // the finger has no say
        Step(1);
    }
    EXPECT_TRUE(cm->pathVertsList.empty());
    EXPECT_EQ(ShownDots(), 0);
    EXPECT_NEAR(cm->mousePos.x, 0.f, 1e-3f);
    EXPECT_NEAR(cm->mousePos.z, 28.f, 1e-3f);
    // The release uses up the armed state: both the flag and the stored target are cleared.
    cm->InputUpPlayer(0.f, 0.f);
    EXPECT_FALSE(cm->hasPlayerActivatedExplosives);
    EXPECT_EQ(cm->explosivesTargetPlayer, Vector3(0.f));
}

TEST_F(Aim, OpponentPicksAnyButTheTopBlockUniformlyElseTheCastlePoint) {
    PlayerCastle(4);
    std::map<float, int> picks;  // by the archer's height
    // Three blocks can be picked, so each expects 3000 / 3 = 1000. The standard deviation is about
    // 26, which makes the tolerance of 120 more than four of them and a chance failure rare.
    for (int i = 0; i < 3000; ++i)
        ++picks[cm->GetTargetFromCastle(PlayerType::AI).y];
    ASSERT_EQ(picks.size(), 3u) << "the top block is never a target";
    EXPECT_EQ(picks.count(6.f), 0u);
    for (auto& [y, n] : picks)
        EXPECT_NEAR(n, 1000, 120) << y;

    // A block without an active archer offers no target; with all of them off, the aim falls back
    // to the castle's fixed point.
    for (auto* b : cm->playerCastleBlocks)
        b->players[0]->gameObject().SetActive(false);
    EXPECT_EQ(cm->GetTargetFromCastle(PlayerType::AI), cm->playerCastleAttackersTarget->position());
    EXPECT_EQ(cm->GetAttackerTarget(PlayerType::AI), cm->playerCastleAttackersTarget);
}

TEST_F(Aim, OpponentAimGlidesToTheChosenArcherAndRaisesWithDepth) {
    // With two blocks and the top one never picked, block 0's archer at the origin is the only
    // choice, so the random pick has a known result.
    PlayerCastle(2);
    // A try at explosives restarts its clock (the level opens them; the opponent's castle has no
    // archers here, so nothing is armed).
    Make("LevelManager")->AddComponent<game::LevelManager>()->level = 20;
    Make("GameManager")->AddComponent<game::GameManager>();
    // A known restart value: the loop at the end sets the clock to 0 before each press and reads a
    // 1 afterwards as a try.
    cm->timeToSetExplosives = 1.f;
    int explosiveTries = 0;
    cm->targetEnemy->transform().SetPosition(Vector3(0.f, 0.f, 25.f));
    cm->InputDownAI(0.f, 0.f);
    // The source is the auxiliary point under the archer of block 0, one unit up.
    EXPECT_EQ(Pos(cm->enemyAimPointTmp), Vector3(0.f, 1.f, 0.f));
    EXPECT_EQ(Pos(cm->enemyAimPoint), Vector3(0.f, 0.f, 0.f));
    for (int i = 0; i < 120; ++i) {
        cm->InputDragAI(0.f, 0.f);
        Step(1);
    }
    EXPECT_NEAR(glm::length(Pos(cm->targetEnemy) - Vector3(0.f, 1.f, 0.f)), 0.f, 1e-3f);
    // Depth from maxZ - 7 = 30: the player's castle at z = 0 is beyond minZ, the full height.
    EXPECT_FLOAT_EQ(cm->heightAI, cm->LHeight);
    cm->InputUpAI(0.f, 0.f);
    // Compared exactly, while the glide was only close: the release puts the target right on its
    // source.
    EXPECT_EQ(Pos(cm->targetEnemy), Vector3(0.f, 1.f, 0.f));
    EXPECT_EQ(Pos(cm->enemyAimPoint), Vector3(0.f, 1.f + cm->heightAI, 0.f));

    // A target at maxZ - 7 gives the lowest height.
    cm->enemyAimPointTmp->transform().SetPosition(Vector3(0.f, 1.f, cm->maxZ - 7.f));
    // A press would choose a source of its own, so the source and its recorded position are set by
    // hand, equal to each other, and only a drag follows. The source's z is 37 - 7 = 30, which
    // leaves a depth of 0 and so the floor of 0.01.
    cm->enemyAimSource = cm->enemyAimPointTmp;
    cm->enemyAimSourcePosition = Pos(cm->enemyAimPointTmp);
    cm->InputDragAI(0.f, 0.f);
    EXPECT_FLOAT_EQ(cm->heightAI, 0.01f);

    // Explosives are tried on about half of the castle aims.
    for (int i = 0; i < 400; ++i) {
        cm->setExplosivesTimer = 0.f;
        cm->InputDownAI(0.f, 0.f);
        explosiveTries += cm->setExplosivesTimer == 1.f;
    }
    // For 400 even chances the standard deviation is 10, so a tolerance of 50 is five of them.
    EXPECT_NEAR(explosiveTries, 201, 50);
}

TEST_F(Aim, AbilityClocksRunOnlyWhileInputRuns) {
    MakeInput();
    PlayerCastle(2);  // archers to arm when the explosive request is served
    // The opponent's dispatch, asked when its clock runs out, sets the clock again (the level
    // opens the army; no unit is free here, so nothing is sent).
    Make("LevelManager")->AddComponent<game::LevelManager>()->level = 20;
    Make("GameManager")->AddComponent<game::GameManager>();
    cm->turn = PlayerType::AI;
    cm->timeToSendArmy = 5.f;
    auto explosiveServes = [] {
        return game::MatchStats::current.of(PlayerType::Player).explosives;
    };
    cm->sendArmyTimer = 1.f;
    cm->setExplosivesTimer = 1.f;
    cm->charactersEnableShieldTimer = 1.f;
    Simulate(2.f);
    EXPECT_FLOAT_EQ(cm->sendArmyTimer, 1.f) << "closed input stops the clocks";
    // Despite its name, this flag being true is what lets the clocks run here.
    im->isEnded = true;
    Simulate(0.5f);
    EXPECT_NEAR(cm->sendArmyTimer, 0.5f, 1e-3f);
    EXPECT_NEAR(cm->setExplosivesTimer, 0.5f, 1e-3f);
    EXPECT_NEAR(cm->charactersEnableShieldTimer, 0.5f, 1e-3f);
    // The army clock has 0.5 s left: it runs out halfway, is set to 5 and runs for the other 0.5
    // s, which gives 4.5. Asking again on every frame would have held it near 5.
    Simulate(1.f);
    EXPECT_NEAR(cm->sendArmyTimer, 4.5f, 0.05f)
        << "the dispatch is asked once when its clock runs out, and sets it again";
    // This clock stays run out: InputDownAI is what restarts it in the test above, and no such
    // call is made here.
    EXPECT_LE(cm->setExplosivesTimer, 0.f);

    // The player's explosive request waits for the marker to go.
    cm->indicator->Enable(true, false);
    cm->explosivePressed = true;
    Simulate(0.5f);
    EXPECT_EQ(explosiveServes(), 0);
    // The request is kept while the marker shows, not dropped, so the player need not press again.
    EXPECT_TRUE(cm->explosivePressed);
    cm->DisableIndicator();
    Simulate(0.5f);
    // Many frames pass in this half second, yet the count is 1, because serving the request also
    // clears it.
    EXPECT_EQ(explosiveServes(), 1);
    EXPECT_FALSE(cm->explosivePressed);
}

}  // namespace
