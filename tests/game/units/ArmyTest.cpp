/*
 * Drives sends of attackers and giants through the game manager, then steps the world and reads
 * what became of the units. The cases run from whether a send is accepted, through pop-in,
 * walking, fighting and dying, to the end of the match and the choice of another target. Units
 * come from pools made at set-up, so tests pick them by pool position, and a freshly sent unit is
 * the first free one. Simulate(kPopIn) has to pass before a sent unit counts as standing on the
 * field. Several tests change the shared settings before the send so that group size or damage
 * suits what they measure.
 */
#include "engine/fx/ParticleSystem.h"
#include "tests/game/units/UnitsFixture.h"

using engine::Vector3;
using game::CharacterType;
using game::MatchStats;
using game::PlayerType;
using game::TargetType;

namespace {

constexpr auto P = PlayerType::Player;
constexpr auto AI = PlayerType::AI;

// Sends refused by the level gate, the 10-attacker cap of a side, the 2-giant cap and a pool
// with no free giant; a refused send counts nothing and moves nobody.
struct RefusalCase {
    const char* name;
    int level;
    // Written straight into the side's counters, so a limit can be tested without sending that
    // many units first.
    int activeAttackers, activeGiants;
    bool allGiantsBusy;
    // Expected answers for the attackers and for the giant; they differ because the level and
    // attacker limits leave giants alone, and the giant limits leave attackers alone.
    bool armySent, giantSent;
    friend void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }
};

class SendRefusals : public UnitsWorld, public ::testing::WithParamInterface<RefusalCase> {};

// Each side gets the same counters and must give the same answers. The opponent goes second, after
// the player's sends have been made and counted, so a count shared between the sides would show up
// here.
TEST_P(SendRefusals, ApplyPerSide) {
    const RefusalCase& c = GetParam();
    game::LevelManager::Get().level = c.level;
    for (PlayerType side : {P, AI}) {
        *gm->ActiveCounter(side, CharacterType::Attacker) = c.activeAttackers;
        *gm->ActiveCounter(side, CharacterType::Giant) = c.activeGiants;
        // The counter stays as the case set it (0 in "noFreeGiant"), so the refusal can come only
        // from the pool having no inactive member, not from the cap.
        if (c.allGiantsBusy)
            for (auto* g : gm->UnitsOf(side, CharacterType::Giant))
                g->gameObject().SetActive(true);
        // The cap looks at the count before the send, not at what the group will bring it to: with
        // 9 active a whole group is still accepted, with 10 none is.
        EXPECT_EQ(gm->SendAttackers(side), c.armySent);
        EXPECT_EQ(gm->SendGiant(side), c.giantSent);
        EXPECT_EQ(MatchStats::current.of(side).army, c.armySent ? 1 : 0);
        EXPECT_EQ(MatchStats::current.of(side).giant, c.giantSent ? 1 : 0);
    }
}

// The rows sit on both sides of each limit: level 1 against 2, 9 attackers against 10, 1 giant
// against 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, SendRefusals,
    ::testing::Values(RefusalCase{"open", 3, 0, 0, false, true, true},
                      RefusalCase{"belowMinLevel", 1, 0, 0, false, false, true},
                      RefusalCase{"atMinLevel", 2, 0, 0, false, true, true},
                      RefusalCase{"nineAttackers", 3, 9, 0, false, true, true},
                      RefusalCase{"tenAttackers", 3, 10, 0, false, false, true},
                      RefusalCase{"oneGiant", 3, 0, 1, false, true, true},
                      RefusalCase{"twoGiants", 3, 0, 2, false, true, false},
                      RefusalCase{"noFreeGiant", 3, 0, 0, true, true, false}));

TEST_F(UnitsWorld, PoolsAreMadeOnceAtSetUp) {
    const auto& gs = game::GlobalSettings::Get();
    EXPECT_EQ(gm->playerAttackers.size(), static_cast<size_t>(gs.attackersMaxCount));
    EXPECT_EQ(gm->enemyAttackers.size(), static_cast<size_t>(gs.attackersMaxCount));
    // One more than the cap of 2 active giants.
    EXPECT_EQ(gm->playerGiants.size(), 3u);
    EXPECT_EQ(gm->enemyArchers.size(), 6u);
    EXPECT_EQ(gm->playerCannoneers.size(), 6u);
    for (auto* p : gm->enemyAttackers) {
        EXPECT_FALSE(p->enabled());
        EXPECT_FALSE(p->gameObject().activeSelf());
        EXPECT_EQ(p->character.playerType, AI);
    }
    // Counted after set-up and before the sends, so a single object created by either send breaks
    // the equality below.
    const size_t objects = world->objects().size();
    gm->SendArmy(P);
    gm->SendGiant(AI);
    Simulate(kPopIn);
    EXPECT_EQ(world->objects().size(), objects) << "a send takes from the pools";
}

TEST_F(UnitsWorld, AGroupStandsInASlantedLineAndPopsInOneByOne) {
    settings->attackersGroupCount = 5;
    // The anchor is lifted to height 1 so that the later check can tell whether the send left its
    // height alone.
    gm->attakersPlayerParent->SetPosition(Vector3(0.f, 1.f, 6.f));
    ASSERT_TRUE(gm->SendArmy(P));
    const engine::Transform* anchor = gm->attakersPlayerParent;
    // Offsets from the anchor: x goes from -1 to 1 in steps of 0.5, and the places mirror through
    // the middle member, so the last is the first negated.
    const Vector3 expected[5] = {{-1.f, 0.f, -0.5f},
                                 {-0.5f, 0.f, 0.25f},
                                 {0.f, 0.f, 0.f},
                                 {0.5f, 0.f, -0.25f},
                                 {1.f, 0.f, 0.5f}};
    // Checked before any frame runs: the whole group is placed under the anchor by the send
    // itself, and units leave that parent later on.
    for (int k = 0; k < 5; ++k) {
        game::Player* p = gm->playerAttackers[static_cast<size_t>(k)];
        EXPECT_EQ(p->transform().parent(), anchor);
        const Vector3 at = p->transform().localPosition();
        EXPECT_NEAR(glm::length(at - expected[k]), 0.f, 1e-4f) << k;
    }
    EXPECT_FLOAT_EQ(anchor->position().y, 1.f);
    // One member shown per 0.01 s wait (each wait ends on the next frame at 60 frames a second).
    std::vector<int> shown;
    // A 0.01 s wait is shorter than a frame of about 0.0167 s, so one member can appear per frame;
    // eight frames leave slack for five members.
    for (int frame = 0; frame < 8; ++frame) {
        Step();
        int n = 0;
        for (int k = 0; k < 5; ++k)
            n += gm->playerAttackers[static_cast<size_t>(k)]->gameObject().activeSelf();
        shown.push_back(n);
    }
    EXPECT_EQ(shown.back(), 5);
    // A run such as 1, 2, 3, 4, 5, 5, 5, 5 passes, while a step from 1 to 3 means two members
    // popped in together.
    for (size_t i = 1; i < shown.size(); ++i)
        EXPECT_LE(shown[i] - shown[i - 1], 1) << i;
    EXPECT_EQ(gm->activeAttackersCountPlayer, 5);
}

TEST_F(UnitsWorld, AUnitGoesFromPoolToTheFieldToDeathAndBackToItsPool) {
    ASSERT_TRUE(gm->SendGiant(AI));
    game::Player* giant = gm->enemyGiants[0];
    // Kept for comparison, because dying shrinks the figure and the pool must get it back at full
    // size.
    const Vector3 rest = giant->startScale;
    EXPECT_GT(rest.y, 2.f) << "a giant's figure is scaled up";
    Simulate(kPopIn);
    ASSERT_TRUE(giant->IsAvailableToGetAttacked());
    EXPECT_EQ(gm->activeGiantCountEnemy, 1);
    EXPECT_EQ(giant->target, cm->playerCastleAttackersTarget) << "no one else on the field";
    EXPECT_EQ(giant->targetIndex, 696);
    const Vector3 start = giant->transform().position();
    Simulate(2.f);
    EXPECT_GT(glm::length(giant->transform().position() - start), 1.f) << "walks";

    // Read just before the blow: the kill is paid at once, while the active count drops only when
    // the body has gone.
    const int coins = gm->coins;
    giant->GetHit(1.f, false);  // three times an arrow's damage: dead
    EXPECT_TRUE(giant->isDead);
    EXPECT_EQ(gm->coins, coins + settings->coinsPerKill);
    EXPECT_EQ(MatchStats::current.of(AI).unitsLost, 1);
    EXPECT_EQ(gm->activeGiantCountEnemy, 1) << "counted until it has vanished";
    EXPECT_FALSE(gm->CanSendGiants(AI) && gm->activeGiantCountEnemy == 2);
    Simulate(settings->disappearDuration + 5.f);
    EXPECT_FALSE(giant->gameObject().activeSelf());
    EXPECT_EQ(gm->activeGiantCountEnemy, 0);
    EXPECT_NEAR(giant->transform().localScale().y, rest.y, 1e-5f);

    // The first pool member is free again, so this send must take the same giant and clear its
    // dead state.
    ASSERT_TRUE(gm->SendGiant(AI));
    Simulate(kPopIn);
    EXPECT_TRUE(giant->IsAvailableToGetAttacked()) << "the same pool member again";
    EXPECT_FALSE(giant->isDead);
    EXPECT_NEAR(giant->transform().localScale().y, rest.y, rest.y * 0.011f);
    EXPECT_EQ(gm->activeGiantCountEnemy, 1);
}

// A giant's run clip puts its feet down twice a stride, and each footfall puffs dust there.
TEST_F(UnitsWorld, AGiantsFootfallsPuffDustAtItsFeet) {
    ASSERT_TRUE(gm->SendGiant(P));
    game::Player* giant = gm->playerGiants[0];
    ASSERT_NE(giant->giantWalkingEffect, nullptr);
    ASSERT_EQ(giant->foots.size(), 2u);
    Simulate(kPopIn);
    // Each footfall moves the effect to that foot and plays it there.
    engine::Transform& dust = giant->giantWalkingEffect->transform();
    int puffs = 0;
    Vector3 last = dust.position();
    for (int frame = 0; frame < 120; ++frame) {
        Step();
        // The effect stays where it was last played, so a jump of 0.05 or more marks a new
        // footfall and smaller changes are ignored.
        if (glm::length(dust.position() - last) < 0.05f) continue;
        last = dust.position();
        ++puffs;
        EXPECT_TRUE(giant->giantWalkingEffect->isPlaying());
        float nearest = 1e9f;
        for (engine::Transform* foot : giant->foots)
            nearest = std::min(nearest, glm::length(foot->position() - last));
        EXPECT_LT(nearest, 0.3f) << "dust at a foot";
    }
    // Makes sure the giant was still running at the end, since the expected number of puffs rests
    // on the run clip.
    EXPECT_EQ(giant->character.animator->currentState(), "run");
    EXPECT_GE(puffs, 4) << "two seconds of running, a footfall every half stride";
}

// The sword blow is the fight clip's event: the castle loses health on the frame the clip
// crosses the blow and on no frame before it.
TEST_F(UnitsWorld, TheBlowLandsOnTheFrameOfTheSwing) {
    // With a single attacker, the castle's whole loss comes from one sword and can be matched to
    // one clip.
    settings->attackersGroupCount = 1;
    // Place the group right in front of the opponent's castle point.
    const Vector3 front = cm->enemyCastleAttackersTarget->position() + Vector3(0.f, 0.f, -0.6f);
    gm->attakersPlayerParent->SetPosition(front);
    // No level object here: the anchor's own place is the spawn point.
    ASSERT_TRUE(gm->SendArmy(P));
    game::Player* unit = gm->playerAttackers[0];
    engine::Animator* an = unit->character.animator;
    const float health = cm->enemyHealth;
    const float blow = unit->swordCastleDamage;
    // The blow is the divisor below, so zero must stop the test here.
    ASSERT_GT(blow, 0.f);
    bool sawFight = false;
    float previous = 0.f;
    int blows = 0;
    for (int frame = 0; frame < 60 * 6 && blows < 2; ++frame) {
        Step();
        const bool fighting = an->currentState() == "fight";
        const float now = an->normalizedTime();
        // Turns health lost into whole blows; rounding absorbs float error, so a loss of 1.9999
        // blows counts as 2.
        const int landed = static_cast<int>(std::lround((health - cm->enemyHealth) / blow));
        const bool struck = landed > blows;
        // A blow must fall exactly when the clip passes its middle, for example from 0.49 to 0.51.
        // The first frame of the fight has no earlier time from the same clip to compare with, so
        // there the test only demands that nothing lands.
        if (fighting && sawFight)
            EXPECT_EQ(struck, previous < 0.5f && now >= 0.5f)
                << "frame " << frame << ", clip from " << previous << " to " << now;
        else
            EXPECT_FALSE(struck) << "a blow before the swing, frame " << frame;
        // Updated after the comparison, so that the next frame is judged against this one.
        blows = landed;
        sawFight = fighting;
        previous = now;
    }
    EXPECT_EQ(blows, 2);
    EXPECT_FLOAT_EQ(cm->enemyHealth, health - 2.f * settings->castleDamageValue);
}

TEST_F(UnitsWorld, BothArmiesMeetInTheMiddleAndFight) {
    settings->attackersGroupCount = 4;
    for (PlayerType side : {P, AI})
        ASSERT_TRUE(gm->SendArmy(side));
    Simulate(kPopIn + 8.f);
    // Both sides are summed because the test does not fix which one loses units.
    const int lost = MatchStats::current.of(P).unitsLost + MatchStats::current.of(AI).unitsLost;
    EXPECT_GT(lost, 0) << "sword blows killed units";
    for (auto* p : Active(gm->playerAttackers)) {
        EXPECT_GT(p->transform().position().z, 6.f) << "left the spawn point";
        EXPECT_EQ(p->transform().parent(), nullptr) << "detached from its group";
    }
}

// A dense head-on jam: every agent keeps a body's width from every other.
TEST_F(UnitsWorld, AJamLeavesNoTwoUnitsInsideEachOther) {
    settings->attackersGroupCount = 12;
    settings->characterDamageValue = 0.f;  // nobody dies: the crowd stays dense
    for (PlayerType side : {P, AI}) {
        ASSERT_TRUE(gm->SendArmy(side));
    }
    Simulate(kPopIn + 9.f);
    std::vector<game::Player*> all = Active(gm->playerAttackers);
    for (auto* p : Active(gm->enemyAttackers))
        all.push_back(p);
    // Of the 24 sent, at least 20 must be there, or the crowd would be too thin to prove anything.
    ASSERT_GE(all.size(), 20u);
    float closest = 1e9f;
    for (size_t i = 0; i < all.size(); ++i)
        for (size_t j = i + 1; j < all.size(); ++j) {
            // Measured on the ground plane; a difference in height must not pass for distance.
            const Vector3 d = all[i]->transform().position() - all[j]->transform().position();
            closest = std::min(closest, std::hypot(d.x, d.z));
        }
    // Bodies that just touch are 0.70 apart, so 0.45 allows an overlap of 0.25, a little over a
    // third.
    EXPECT_GT(closest, 0.45f) << "two agents of radius 0.35 overlap by more than a third";
}

TEST_F(UnitsWorld, SettlingAtTheEndKillsTheLosersAndStopsTheWinners) {
    content::WireMatch();
    game::GameManager::seams.endGameBefore = [](bool) {};
    for (PlayerType side : {P, AI}) {
        ASSERT_TRUE(gm->SendArmy(side));
        ASSERT_TRUE(gm->SendGiant(side));
    }
    Simulate(kPopIn);
    const int levelCoins = gm->levelCoins;
    // A copy, so the deaths caused by ending the match can be compared with the count before it.
    const auto before = MatchStats::current;
    gm->EndGame(true);
    Step();
    for (auto* p : gm->enemyAttackers)
        EXPECT_FALSE(p->enabled());
    int dying = 0;
    for (auto* list : {&gm->enemyAttackers, &gm->enemyGiants})
        for (auto* p : *list)
            dying += p->isDead;
    EXPECT_EQ(dying, 4) << "three attackers and a giant";
    for (auto* list : {&gm->playerAttackers, &gm->playerGiants})
        for (auto* p : *list) {
            EXPECT_FALSE(p->isDead);
            EXPECT_FALSE(p->enabled());
            EXPECT_EQ(p->target, nullptr);
        }
    // Four units die here, so paying for kills would add four times coinsPerKill to this sum.
    EXPECT_EQ(gm->levelCoins, levelCoins + settings->coinsPerWin)
        << "end-of-match deaths pay no kill coins";
    EXPECT_EQ(MatchStats::current.of(AI).unitsLost, before.of(AI).unitsLost);
    const Vector3 stood = gm->playerGiants[0]->transform().position();
    Simulate(3.f);
    // Exact equality: even a small drift over the three seconds fails.
    EXPECT_EQ(gm->playerGiants[0]->transform().position(), stood) << "the winners stay put";
}

TEST_F(UnitsWorld, AUnitThatCannotReachItsTargetTakesAnother) {
    // An island off the field, baked with it but joined to it nowhere.
    auto* island = Make("Island");
    // A height of 1 centred at -0.5 puts the island's top at 0, the height at which the enemy is
    // placed.
    island->transform().SetPosition(Vector3(30.f, -0.5f, 15.f));
    island->transform().SetLocalScale(Vector3(6.f, 1.f, 6.f));
    island->AddComponent<engine::BoxCollider>();
    island->AddComponent<engine::NavMeshSource>();
    // The bake has to follow the island's creation for the island to be part of the mesh.
    ASSERT_TRUE(nav->Bake());
    // The only enemy on the field stands on it.
    game::Player* marooned = gm->enemyAttackers[0];
    marooned->transform().SetPosition(Vector3(30.f, 0.f, 15.f));
    marooned->Enable(true);
    // This enemy is enabled by hand instead of being sent, so the side's active count is raised by
    // hand too.
    gm->activeAttackersCountEnemy = 1;

    settings->attackersGroupCount = 1;
    ASSERT_TRUE(gm->SendArmy(P));
    game::Player* unit = gm->playerAttackers[0];
    Simulate(kPopIn);
    ASSERT_TRUE(unit->IsAvailableToGetAttacked());
    EXPECT_EQ(unit->target, &marooned->transform()) << "the one enemy attacker";
    // The first choice is made although the path covers only part of the way; giving the target up
    // comes later.
    EXPECT_TRUE(unit->character.navAgent->isPathPartial());
    Simulate(3.f);
    EXPECT_EQ(unit->target, cm->enemyCastleAttackersTarget);
    const Vector3 at = unit->transform().position();
    Simulate(4.f);  // two more re-choices: the marooned one is not taken again
    EXPECT_EQ(unit->target, cm->enemyCastleAttackersTarget);
    // The castle must be a target the unit really walks to, not just one it has stored.
    EXPECT_GT(glm::length(unit->transform().position() - at), 2.f) << "on its way";
}

}  // namespace
