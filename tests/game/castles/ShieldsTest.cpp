/*
 * Checks how long castle domes and attackers' shields last and who gets them, in a scene stepped
 * at 60 frames a second. The dome tests raise and hide domes through `cm`, read them back with Up
 * and CastleShieldRemaining, and count raises in MatchStats. The character test fills the
 * manager's attacker lists by hand through Walker and raises shields through `gm`, with a HUD
 * timer hooked in. Durations are set in `settings` before the first raise.
 */
#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "game/castles/CastleShield.h"
#include "game/core/MatchStats.h"
#include "game/hud/ShieldTimer.h"
#include "game/hud/UIManager.h"
#include "tests/game/castles/CastleFixture.h"

using engine::GameObject;
using engine::Vector3;
using game::PlayerType;

namespace {

class Shields : public CastleWorld {
  protected:
    bool Up(PlayerType side) const { return cm->IsCastleShieldUp(side); }
    // Seconds until `side`'s dome drops, stepped a frame at a time (capped at `limit`).
    float TimeToDrop(PlayerType side, float limit = 20.f) {
        // Time runs from this call, not from the raise, so a caller adds whatever it stepped
        // before.
        float t = 0.f;
        // A dome that never drops ends the loop at about `limit`, so the caller's check fails
        // instead of the test hanging.
        while (Up(side) && t < limit) {
            Step(1);
            t += 1.f / 60.f;
        }
        return t;
    }
    // A walking character of `side` ready to be shielded.
    game::Player* Walker(PlayerType side) {
        GameObject* o = Make("Attacker");
        // `side` only picks the list the character joins; its own playerType stays at its default.
        auto* p = o->AddComponent<game::Player>();
        p->character.characterType = game::CharacterType::Attacker;
        p->character.health = 1.f;
        (side == PlayerType::Player ? gm->playerAttackers : gm->enemyAttackers).push_back(p);
        return p;
    }
};

TEST_F(Shields, ADomeStaysUpForItsPopAndDurationAndAFreshRaiseStartsAFullWait) {
    settings->shieldDuration = 2.f;
    BuildCastles();
    auto& stats = game::MatchStats::current;
    ASSERT_FALSE(Up(PlayerType::Player));
    EXPECT_EQ(cm->CastleShieldRemaining(PlayerType::Player), 0.f);
    // The HUD's figure follows the player's dome.
    GameObject* holder = Make("Dome Timer");
    auto* figure = holder->AddComponent<game::ShieldTimer>();
    figure->text = Make("Figure", &holder->transform())->AddComponent<engine::ui::Text>();
    figure->label = "DOME";
    // The figure polls this source, so nothing has to tell it when a dome goes up or down.
    figure->source = [this] { return cm->CastleShieldRemaining(PlayerType::Player); };
    Step(1);
    EXPECT_FALSE(figure->text->gameObject().activeSelf());

    cm->PlayerCastleShieldEnabled(true);
    Step(1);
    EXPECT_TRUE(Up(PlayerType::Player));
    EXPECT_FLOAT_EQ(cm->CastleShieldRemaining(PlayerType::Player), 2.f)
        << "whole wait while popping";
    EXPECT_TRUE(figure->text->gameObject().activeSelf());
    EXPECT_EQ(figure->text->text, "DOME 2");
    Simulate(0.5f);
    cm->PlayerCastleShieldEnabled(true);  // up already: its clock runs on
    // One frame, then half a second, then the rest: the whole time since the first raise.
    const float first = 1.f / 60.f + 0.5f + TimeToDrop(PlayerType::Player);
    EXPECT_GT(first, 2.f) << "the pop comes before the wait";
    EXPECT_LT(first, 3.5f);
    // The raise on a standing dome is not counted.
    EXPECT_EQ(stats.of(PlayerType::Player).castle_shield, 1);
    Step(1);
    EXPECT_FALSE(figure->text->gameObject().activeSelf()) << "down: no figure";

    // Hidden mid-pop and shown again: a fresh pop and a fresh full wait.
    cm->PlayerCastleShieldEnabled(true);
    Step(3);
    cm->PlayerCastleShieldEnabled(false);
    Step(1);
    EXPECT_FALSE(Up(PlayerType::Player));
    cm->PlayerCastleShieldEnabled(true);
    // Matching `first` also shows that the repeated raise did not restart the clock: `first` would
    // then be about 0.52 s longer than a fresh run.
    EXPECT_NEAR(TimeToDrop(PlayerType::Player), first, 1.5f / 60.f);
    // The first raise, the one hidden mid-pop and the one after it; hiding counts for nothing.
    EXPECT_EQ(stats.of(PlayerType::Player).castle_shield, 3);
    EXPECT_EQ(stats.of(PlayerType::AI).castle_shield, 0);
    EXPECT_FALSE(Up(PlayerType::AI));
}

TEST_F(Shields, TheOpponentsDomeOpensAtItsLevelAndFollowsItsProbability) {
    BuildCastles();
    auto& levels = game::LevelManager::Get();
    settings->minLevelToActivateCastleShield = 4;
    cm->useShieldProbability = 9;  // 9 or more: every check raises it
    // At 9 every check would raise the dome, so 50 checks without one can only be the gate's
    // doing.
    levels.level = 3;
    for (int i = 0; i < 50; ++i)
        cm->CheckForEnemyShield();
    EXPECT_FALSE(Up(PlayerType::AI)) << "one level below the gate";
    levels.level = 4;
    cm->CheckForEnemyShield();
    EXPECT_TRUE(Up(PlayerType::AI));
    EXPECT_FALSE(Up(PlayerType::Player));

    // With 0 a check raises it only when it draws 0: about one in ten.
    cm->useShieldProbability = 0;
    int raised = 0;
    for (int i = 0; i < 400; ++i) {
        // Dropped before each check, or one raise would be counted again on every later turn.
        cm->EnemyCastleShieldEnabled(false);
        cm->CheckForEnemyShield();
        raised += Up(PlayerType::AI);
    }
    // One in ten of 400 is 40, with a standard deviation of 6, so both bounds lie at least four
    // deviations away and chance rarely breaks them.
    EXPECT_GT(raised, 15);
    EXPECT_LT(raised, 70);
}

TEST_F(Shields, CharacterShieldsDropAFullDurationAfterTheLastRaise) {
    settings->attackerShieldDuration = 5.f;
    auto* hud = Make("HUD")->AddComponent<game::UIManager>();
    GameObject* holder = Make("Shield Timer");
    hud->shieldTimer = holder->AddComponent<game::ShieldTimer>();
    hud->shieldTimer->text = Make("Figure", &holder->transform())->AddComponent<engine::ui::Text>();
    game::GameManager::seams.resetShieldTimer = [hud](PlayerType side) {
        hud->ResetShieldTimer(side);
    };
    game::Player* a = Walker(PlayerType::Player);
    game::Player* b = Walker(PlayerType::Player);
    game::Player* gone = Walker(PlayerType::Player);
    // It stays in the attackers' list, so the raise itself has to pass it over.
    gone->SetEnabled(false);  // back in its pool
    game::Player* enemy = Walker(PlayerType::AI);
    Step(1);

    gm->SetShield(PlayerType::Player, true);
    EXPECT_TRUE(a->IsShield);
    EXPECT_TRUE(b->IsShield);
    EXPECT_FALSE(gone->IsShield);
    EXPECT_FALSE(enemy->IsShield);
    EXPECT_FLOAT_EQ(hud->shieldTimer->left(), 5.f);
    EXPECT_EQ(hud->shieldTimer->text->text, "SHIELD 5");
    Simulate(3.f);
    gm->SetShield(PlayerType::Player, true);  // again: the timer starts over
    // The second raise at 3 s moves the end from 5 s to 8 s; the checks at 7.9 s and 8.1 s sit on
    // either side of it.
    Simulate(4.9f);
    EXPECT_TRUE(a->IsShield) << "7.9 s after the first raise";
    Simulate(0.2f);
    EXPECT_FALSE(a->IsShield) << "8.1 s after the first raise";
    EXPECT_FALSE(b->IsShield);
    EXPECT_FALSE(hud->shieldTimer->text->gameObject().activeSelf());
    // Counted once per call, not per shielded character.
    EXPECT_EQ(game::MatchStats::current.of(PlayerType::Player).shield, 2);

    // The opponent's attackers are looked at only while it has some on the field.
    gm->SetShield(PlayerType::AI, true);
    // The enemy is in the list, but Walker leaves the count of active attackers alone, so it is
    // still 0 here.
    EXPECT_FALSE(enemy->IsShield);
    gm->activeAttackersCountEnemy = 1;
    gm->SetShield(PlayerType::AI, true);
    EXPECT_TRUE(enemy->IsShield);
}

}  // namespace
