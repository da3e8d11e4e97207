/*
 * Tests an arrow's life from the hand, through flight and contact, to its return: what a hit costs
 * each castle, what it does to the thing struck, where shots land and how a stopped arrow is
 * reset. The fixture builds a world with castles and a hand; its helpers create an arrow in that
 * hand and a tagged target with a collider. Contact tests fire the arrow and then call its trigger
 * handler directly with the target's collider, so the result doesn't depend on real collisions.
 * Flight tests run simulated time instead and check just before and just after each deadline.
 * Damage is read as the drop in the castles' health from 1000.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Layers.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/random/Random.h"
#include "engine/render/MeshRenderer.h"
#include "game/castles/CastleBrick.h"
#include "game/castles/CastleShield.h"
#include "game/core/MatchStats.h"
#include "game/core/PhysicsLayers.h"
#include "game/shooting/Indicator.h"
#include "game/units/Player.h"
#include "tests/game/shooting/ShootingFixture.h"

using engine::GameObject;
using engine::Vector3;
using game::Arrow;
using game::PlayerType;

namespace {

// Serves both as the layer of ground targets and as the layer a loosened brick is expected to move
// to, so SetUp has to register it under the name "Ground".
constexpr int kGroundLayer = 9;

// Extends the shared shooting world with a known layer table, both castles and a hand. The table
// is cleared first, so "Ground" is the one name set here before the castles are made.
class Arrows : public ShootingWorld {
  protected:
    void SetUp() override {
        ShootingWorld::SetUp();
        engine::Layers::Clear();
        engine::Layers::SetName(kGroundLayer, "Ground");
        MakeCastles();
        hand = Make("Hand");
        hand->transform().SetPosition(Vector3(0.f, 5.f, 1.f));
    }

    // An arrow of `side` in the hand, on its side's weapons layer, prepared for the match.
    Arrow* MakeArrow(PlayerType side, bool withEffects = false) {
        // The arrow starts as a child of the hand, so a later null parent proves that it was
        // released. Layer 7 stands for the player's weapons and 8 for the opponent's. The effects
        // are optional and are assigned before SetArrowToHand and Initilize, so both calls already
        // find them in place.
        GameObject* o = Make("Arrow", &hand->transform());
        o->layer = side == PlayerType::Player ? 7 : 8;
        auto* col = o->AddComponent<engine::CapsuleCollider>();
        col->SetTrigger(true);
        col->SetDirection(2);
        col->SetRadius(0.08f);
        col->SetHeight(0.9f);
        auto* a = o->AddComponent<Arrow>();
        if (withEffects) {
            a->explosionPs =
                Make("Explosion", &o->transform())->AddComponent<engine::ParticleSystem>();
            // With playOnAwake off, any playing seen later must come from the arrow's own code;
            // the arming test relies on this when it expects the fire to be unlit.
            a->explosionPs->playOnAwake = false;
            a->firePs = Make("Fire", &o->transform())->AddComponent<engine::ParticleSystem>();
            a->firePs->playOnAwake = false;
        }
        a->SetArrowToHand(&hand->transform(), Vector3(0.f), Arrow::HandRotation());
        a->Initilize(side);
        return a;
    }

    // Something the arrow can meet: a tagged object on a layer with a collider.
    GameObject* Target(const std::string& tag, int layer, Vector3 at = Vector3(0.f, 1.f, 20.f)) {
        // The tag doubles as the object's name. The default spot is about 19 units down range from
        // the hand, so an arrow that has flown for one frame is nowhere near it and the hand-made
        // contact is the first one.
        GameObject* o = Make(tag);
        o->tag = tag;
        o->layer = layer;
        o->transform().SetPosition(at);
        o->AddComponent<engine::BoxCollider>();
        return o;
    }

    // Both loss helpers assume a health of 1000 at the start, so a test with several cases must
    // put the health back to 1000 before each case, or losses add up.
    float EnemyLoss() const { return 1000.f - cm->enemyHealth; }
    float PlayerLoss() const { return 1000.f - cm->playerHealth; }

    GameObject* hand = nullptr;
};

// Runs each row as a separate shot with fresh objects and compares everything a contact can
// change: flight, castle health, the arrow's parent, the brick, the roof and the charge.
TEST_F(Arrows, HitRulesByTagLayerAndArming) {
    // Chooses which components the target gets. Attacker and CastleArcher both get a Player
    // component with an anchor, but just the attacker is expected to hold the arrow there; with
    // the archer the arrow ends up with no parent.
    enum class Victim { None, Attacker, CastleArcher, Brick };
    enum class Parent { Loose, Other, Anchor, Hand };
    // The other object's layer decides whether a unit or brick counts as a foe: the player's
    // arrows act on layer 6 and pass through 12, and the opponent's do the reverse. A base is hit
    // on layer 0 by either side. An armed hit on a base costs 10 + 1 = 11, but on a unit it still
    // costs 1, and on the ground the 1 comes from the explosion alone.
    struct Row {
        const char* tag;
        PlayerType side;
        int otherLayer;
        bool armed;
        Victim victim;
        // Expected:
        bool stops;
        float enemyLoss, playerLoss;
        Parent parent;
        bool brickReleased;
        bool roofBroken;
    };
    // Damage 30 at start level 1: a player's castle hit is trunc(30 / 3) = 10 bricks, an
    // opponent's trunc(30 * 0.5) = 15; an explosion adds 1.
    const Row rows[] = {
        {"Player", PlayerType::Player, 6, false, Victim::Attacker, true, 1, 0, Parent::Anchor,
         false, false},
        {"Player", PlayerType::Player, 6, false, Victim::CastleArcher, true, 1, 0, Parent::Loose,
         false, false},
        {"Player", PlayerType::Player, 12, false, Victim::Attacker, false, 0, 0, Parent::Loose,
         false, false},
        {"Player", PlayerType::Player, 6, true, Victim::Attacker, true, 1, 0, Parent::Anchor, false,
         false},
        {"Player", PlayerType::AI, 12, false, Victim::Attacker, true, 0, 1, Parent::Anchor, false,
         false},
        {"Base", PlayerType::Player, 0, false, Victim::None, true, 10, 0, Parent::Other, false,
         false},
        {"Base", PlayerType::Player, 0, true, Victim::None, true, 11, 0, Parent::Other, false,
         false},
        {"Base", PlayerType::AI, 0, false, Victim::None, true, 0, 15, Parent::Other, false, false},
        {"Roof", PlayerType::Player, 6, false, Victim::None, true, 0, 0, Parent::Other, false,
         false},
        {"Roof", PlayerType::Player, 6, true, Victim::None, true, 0, 0, Parent::Loose, false, true},
        {"Ground", PlayerType::Player, kGroundLayer, false, Victim::None, true, 0, 0, Parent::Loose,
         false, false},
        {"Ground", PlayerType::Player, kGroundLayer, true, Victim::None, true, 1, 0, Parent::Loose,
         false, false},
        {"Brick", PlayerType::Player, 6, false, Victim::Brick, true, 10, 0, Parent::Other, true,
         false},
        {"Brick", PlayerType::Player, 6, true, Victim::Brick, true, 11, 0, Parent::Other, true,
         false},
        {"Brick", PlayerType::Player, 12, false, Victim::Brick, false, 0, 0, Parent::Loose, false,
         false},
        {"Brick", PlayerType::AI, 12, false, Victim::Brick, true, 0, 15, Parent::Other, true,
         false},
        {"Brick", PlayerType::AI, 6, false, Victim::Brick, false, 0, 0, Parent::Loose, false,
         false},
        {"CastleShield", PlayerType::Player, 0, true, Victim::None, false, 0, 0, Parent::Loose,
         false, false},
        {"CastleShield", PlayerType::Player, 0, false, Victim::None, false, 0, 0, Parent::Loose,
         false, false},
        {"Untagged", PlayerType::Player, 6, true, Victim::None, false, 0, 0, Parent::Loose, false,
         false},
    };
    GameObject* brokenRoof = nullptr;
    // The hook records which roof the arrow asked to break. It is cleared for each row, so a roof
    // from an earlier row can't satisfy the check.
    Arrow::activateRoof = [&](GameObject& roof) { brokenRoof = &roof; };
    gm->isGameStarted = true;
    int n = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.tag) + " row " + std::to_string(n++));
        // Puts both castles back to full health, so each row's loss stands alone.
        cm->enemyHealth = cm->playerHealth = 1000.f;
        brokenRoof = nullptr;
        Arrow* a = MakeArrow(r.side, true);
        a->ActivateExplosive(r.armed);
        a->Shot(Vector3(0.f, 0.f, 20.f), hand->transform().position(), true, false);
        ASSERT_TRUE(a->isShooted);

        GameObject* other = Target(r.tag, r.otherLayer);
        game::Player* victim = nullptr;
        engine::Rigidbody* brickBody = nullptr;
        if (r.victim == Victim::Attacker || r.victim == Victim::CastleArcher) {
            victim = other->AddComponent<game::Player>();
            victim->character.characterType = r.victim == Victim::Attacker
                                                  ? game::CharacterType::Attacker
                                                  : game::CharacterType::Archer;
            // The anchor is a child of the victim and not the victim itself, which lets the parent
            // check tell Anchor from Other.
            victim->arrowParent = &Make("Spine", &other->transform())->transform();
        } else if (r.victim == Victim::Brick) {
            brickBody = other->AddComponent<engine::Rigidbody>();
            // A kinematic body is held in place, so its turning non-kinematic is the sign that the
            // hit released the brick.
            brickBody->SetKinematic(true);
            other->AddComponent<game::CastleBrick>();
        }
        Step(1);
        // C++ checks access against the static type, so calling through Component works whatever
        // access Arrow gives its own handler.
        static_cast<engine::Component*>(a)->OnTriggerEnter(
            *other->GetComponent<engine::Collider>());

        EXPECT_EQ(!a->isShooted, r.stops);
        EXPECT_FLOAT_EQ(EnemyLoss(), r.enemyLoss);
        EXPECT_FLOAT_EQ(PlayerLoss(), r.playerLoss);
        // A stopped arrow must have its collider off, otherwise it could go on touching things
        // while it rests.
        if (r.stops) {
            EXPECT_FALSE(a->arrowCollider->enabled());
        }
        engine::Transform* parent = a->transform().parent();
        switch (r.parent) {
            case Parent::Loose:
                EXPECT_EQ(parent, nullptr);
                break;
            case Parent::Other:
                EXPECT_EQ(parent, &other->transform());
                break;
            case Parent::Anchor:
                // Guards the dereferences below: a row that asks for Anchor without a unit as
                // victim ends the test here instead of crashing.
                ASSERT_NE(victim, nullptr);
                EXPECT_EQ(parent, victim->arrowParent);
                EXPECT_EQ(a->transform().localPosition(), Vector3(0.f));
                // The unit starts with a health of 1 and loses a third of the damage setting. The
                // armed attacker row expects the same loss, so the charge adds nothing to it.
                EXPECT_FLOAT_EQ(victim->character.health,
                                1.f - settings->characterDamageValue / 3.f);
                break;
            case Parent::Hand:
                break;
        }
        if (brickBody) {
            EXPECT_EQ(!brickBody->isKinematic(), r.brickReleased);
            EXPECT_EQ(other->layer == kGroundLayer, r.brickReleased)
                << "a loosened brick leaves the arrows' layers";
        }
        // When no roof was reported, brokenRoof is null and can't equal the target, so this also
        // proves that plain hits and other tags leave roofs alone.
        EXPECT_EQ(brokenRoof == other, r.roofBroken);
        // Every hit disarms; a shield lets the arrow fly on as a plain one.
        if (r.stops || std::string(r.tag) == "CastleShield") {
            EXPECT_FALSE(a->IsExplosive);
        }
        if (r.armed && (r.stops || std::string(r.tag) == "CastleShield") &&
            std::string(r.tag) != "Untagged") {
            EXPECT_EQ(a->explosionPs->transform().parent(), nullptr)
                << "the blast stays where it went off";
        }
        // A second contact after the stop changes nothing.
        const float enemy = cm->enemyHealth, player = cm->playerHealth;
        if (r.stops)
            static_cast<engine::Component*>(a)->OnTriggerEnter(
                *other->GetComponent<engine::Collider>());
        EXPECT_FLOAT_EQ(cm->enemyHealth, enemy);
        EXPECT_FLOAT_EQ(cm->playerHealth, player);
        engine::Destroy(other);
        engine::Destroy(&a->gameObject());
        Step(1);
    }
}

// The match's figures stop at its end: an arrow that lands in the end delay (as the end panel
// waits) counts no hit, so the summary page shows what the match's report says.
TEST_F(Arrows, AHitCountsOnlyWhileTheMatchRuns) {
    // The statistics are static and shared, so they are cleared once, before both passes. The
    // first pass counts three hits and the second must leave the figure at 3; clearing inside the
    // loop would hide the difference.
    game::MatchStats::current = {};
    for (bool running : {true, false}) {
        SCOPED_TRACE(running);
        gm->isGameStarted = running;
        // One hit per tag makes the three. The "Player" target has no Player component here and
        // still counts, so the hit is recorded from the tag without needing a victim.
        for (const char* tag : {"Base", "Brick", "Player"}) {
            Arrow* a = MakeArrow(PlayerType::Player);
            a->Shot(Vector3(0.f, 0.f, 20.f), hand->transform().position(), true, false);
            GameObject* other = Target(tag, 6);
            if (std::string(tag) == "Brick") other->AddComponent<game::CastleBrick>();
            Step(1);
            static_cast<engine::Component*>(a)->OnTriggerEnter(
                *other->GetComponent<engine::Collider>());
        }
        EXPECT_EQ(game::MatchStats::current.of(PlayerType::Player).hits, 3) << "three while on";
    }
}

// Each side's arrows carry their own damage: the player's from its arrows level, the opponent's
// from its castle level, whatever the player's arrows are.
TEST_F(Arrows, CastleDamageIsTruncatedBrickUnitsOverTheStartLevel) {
    // Each side divides by its own start level. In the first row the player's 30 / 3 = 10 is
    // halved by playerStart to 5; using enemyStart would give 10. In the third, 30 * 0.5 = 15 over
    // enemyStart 4 is 3.75, cut to 3.
    struct Case {
        float damage;
        int playerStart, enemyStart;
        PlayerType side;
        int expected;
    } cases[] = {
        {30.f, 2, 1, PlayerType::Player, 5},  // trunc(10 / 2)
        {5.f, 2, 1, PlayerType::Player, 1},   // trunc(5 / 3 / 2) is 0: a hit costs one at least
        {30.f, 1, 4, PlayerType::AI, 3},      // trunc(15 / 4)
        {30.f, 0, 0, PlayerType::AI, 15},     // a level below 1 counts as 1
    };
    for (const Case& c : cases) {
        // The other side's damage is far off, so a row that read it would show.
        (c.side == PlayerType::Player ? gm->arrowDamageGame : gm->enemyArrowDamageGame) = c.damage;
        (c.side == PlayerType::Player ? gm->enemyArrowDamageGame : gm->arrowDamageGame) = 900.f;
        // Both levels and both damages are set before the arrow is made, so the result is the same
        // whether the arrow reads them when prepared or when asked.
        gm->playerLevelStartCastleLevel = c.playerStart;
        gm->enemyLevelStartCastleLevel = c.enemyStart;
        Arrow* a = MakeArrow(c.side);
        EXPECT_EQ(a->FindDamageValue(c.side), c.expected) << c.damage << " " << c.playerStart;
    }
}

// Where the arrows of many volleys land, aimed at (0, 0, 20) from a hand at x = 3, z = 1.
struct Landing {
    // The limits start inverted, so the first landing replaces all four. If nothing landed, each
    // minimum would stay above its maximum.
    float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
};

TEST_F(Arrows, SpreadFollowsTheAccuracySettings) {
    hand->transform().SetPosition(Vector3(3.f, 5.f, 1.f));
    const Vector3 aim(0.f, 0.f, 20.f);
    // Fires 200 arrows with one accuracy for both axes and returns the box that holds their
    // landing points. The point is read straight after Shot, so no flight has to be simulated. The
    // charge is set through the field because these arrows are made without particle systems.
    auto land = [&](float accuracy, bool explosive, Vector3 at) {
        settings->xAccuracy = settings->zAccuracy = accuracy;
        Landing l;
        for (int i = 0; i < 200; ++i) {
            Arrow* a = MakeArrow(PlayerType::Player);
            a->IsExplosive = explosive;
            a->Shot(at, Vector3(3.f, 4.f, 1.f), false, false);
            const Vector3 p = a->randomTargetPoint;
            l.minX = std::min(l.minX, p.x);
            l.maxX = std::max(l.maxX, p.x);
            l.minZ = std::min(l.minZ, p.z);
            l.maxZ = std::max(l.maxZ, p.z);
            // The scatter must leave the height alone: the aims used here lie at y = 0, so each
            // landing point does too.
            EXPECT_EQ(p.y, 0.f);
            engine::Destroy(&a->gameObject());
        }
        Step(1);
        return l;
    };
    // Full accuracy: within 2 of the point 2 beyond the aim.
    Landing exact = land(100.f, false, aim);
    // The aim (0, 20) becomes (0, 22) in x and z, and 2 either way gives x from -2 to 2 and z from
    // 20 to 24.
    EXPECT_GE(exact.minX, -2.f);
    EXPECT_LE(exact.maxX, 2.f);
    EXPECT_GE(exact.minZ, 20.f);
    EXPECT_LE(exact.maxZ, 24.f);
    // The range checks alone would pass if all the shots fell on one point. Asking for more than
    // half of the 4-unit width shows that the random part is still at work.
    EXPECT_GT(exact.maxX - exact.minX, 2.f) << "the random part still spreads";
    // No accuracy: shifted by the arrow's own position (x + 3, z + 1).
    Landing loose = land(0.f, false, aim);
    // The full-accuracy centre (0, 22) moves by the hand's (3, 1) to (3, 23), so 2 either way
    // gives x from 1 to 5 and z from 21 to 25.
    EXPECT_GE(loose.minX, 1.f);
    EXPECT_LE(loose.maxX, 5.f);
    EXPECT_GE(loose.minZ, 21.f);
    EXPECT_LE(loose.maxZ, 25.f);
    // Explosive arrows forget the sideways aim and fall within 5 of the middle line.
    Landing blast = land(100.f, true, Vector3(10.f, 0.f, 20.f));
    // The aim's x of 10 must not matter: if it were kept, the shots would spread around 10 and
    // break the upper limit of 5. In z the centre is still 22, so 5 either way gives 17 to 27.
    EXPECT_GE(blast.minX, -5.f);
    EXPECT_LE(blast.maxX, 5.f);
    EXPECT_GE(blast.minZ, 17.f);
    EXPECT_LE(blast.maxZ, 27.f);
}

// The switch is due at 0.8 of a 1.5 s flight, which is 1.2 s. The two checks sit on either side of
// it, at 1.15 s and 1.25 s.
TEST_F(Arrows, PlayerArrowsTurnTheMarkerRedForTheLastFifthOfTheFlight) {
    GameObject* marker = Make("Indicator");
    GameObject* sprite = Make("Sprite", &marker->transform());
    engine::Material white;
    sprite->AddComponent<engine::MeshRenderer>(nullptr, &white);
    cm->indicator = marker->AddComponent<game::Indicator>();
    const engine::Vector4 red(1.f, 0.f, 0.f, 1.f);
    for (PlayerType side : {PlayerType::Player, PlayerType::AI}) {
        SCOPED_TRACE(static_cast<int>(side));
        // The marker is shared by both passes, so the red left by the player's arrow has to be
        // wiped or the opponent's pass would fail.
        cm->indicator->SetColor(engine::Vector4(1.f));
        Arrow* a = MakeArrow(side);
        a->Shot(Vector3(0.f, 0.f, 20.f), hand->transform().position(), true, false);
        Simulate(1.15f);  // 0.77 of 1.5 s
        ASSERT_TRUE(a->isShooted);
        EXPECT_NE(cm->indicator->color, red);
        Simulate(0.1f);  // 0.83
        // Comparing the two conditions covers both sides in one line: red for the player's arrow,
        // and not red for the opponent's.
        EXPECT_EQ(cm->indicator->color == red, side == PlayerType::Player);
        engine::Destroy(&a->gameObject());
        Step(1);
    }
}

// Rebuilds the path as a quadratic Bezier curve from the arrow's own fields and compares place and
// heading part of the way, then checks the landing.
TEST_F(Arrows, FlightFollowsTheCurveFacingAheadAndStopsAtTheLandingPoint) {
    Arrow* a = MakeArrow(PlayerType::Player);
    a->Shot(Vector3(0.f, 0.f, 20.f), Vector3(0.f, 4.f, 1.f), true, false);
    // p0 and p1 are the ends of the curve and c is its control point, which the arrow doesn't pass
    // through: halfway, the position is p0 / 4 + c / 2 + p1 / 4. They are copied before time runs,
    // so later changes to the arrow can't affect the expected values.
    const Vector3 p0 = a->startP, c = a->midPoint + a->curveHeight, p1 = a->randomTargetPoint;
    Simulate(0.75f);
    // The progress comes from the arrow's own clock and not from the 0.75 s asked for, so rounding
    // to whole frames doesn't spoil the comparison.
    const float u = a->flyTime / a->maxTime;
    const Vector3 expected = (1 - u) * (1 - u) * p0 + 2 * (1 - u) * u * c + u * u * p1;
    EXPECT_NEAR(glm::length(a->transform().position() - expected), 0.f, 1e-3f);
    // This is the curve's derivative at u, normalised so that the dot product is the cosine of the
    // angle between heading and path.
    const Vector3 tangent = glm::normalize(2 * (1 - u) * (c - p0) + 2 * u * (p1 - c));
    EXPECT_GT(glm::dot(a->transform().forward(), tangent), 0.99f) << "it faces along its path";
    EXPECT_GT(a->transform().position().y, 4.f) << "it climbs above its start first";
    // About 1.55 s in total, just past the 1.5 s flight but well inside the half second of rest,
    // so the arrow still lies where it landed.
    Simulate(0.8f);
    EXPECT_FALSE(a->isShooted);
    EXPECT_NEAR(glm::length(a->transform().position() - p1), 0.f, 0.1f);
}

// The flight lasts 0.2 s: at 0.18 s the arrow must still be flying, and at 0.23 s it must have
// stopped with both flight flags cleared.
TEST_F(Arrows, ADirectShotReachesItsExactTargetInAFifthOfASecond) {
    Arrow* a = MakeArrow(PlayerType::AI);
    const Vector3 target(1.f, 0.5f, 8.f);
    a->DirectShot(target, Vector3(0.f, 1.f, 14.f));
    EXPECT_EQ(a->transform().parent(), nullptr);
    Simulate(0.18f);
    EXPECT_TRUE(a->isShooted);
    Simulate(0.05f);
    EXPECT_FALSE(a->isShooted);
    EXPECT_FALSE(a->directShot);
    EXPECT_NEAR(glm::length(a->transform().position() - target), 0.f, 0.1f);
}

TEST_F(Arrows, AStoppedArrowShrinksAwayAndReturnsToTheHandHidden) {
    Arrow* a = MakeArrow(PlayerType::Player, true);
    // A scale other than 1 shows that the arrow gets its own size back after shrinking, not a
    // fixed 1.
    a->scale = Vector3(1.5f);
    a->ResetScale();
    a->Shot(Vector3(0.f, 0.f, 20.f), hand->transform().position(), true, false);
    Step(3);
    GameObject* ground = Target("Ground", kGroundLayer);
    static_cast<engine::Component*>(a)->OnTriggerEnter(*ground->GetComponent<engine::Collider>());
    EXPECT_FALSE(a->isShooted);
    Simulate(0.45f);
    EXPECT_FLOAT_EQ(a->transform().localScale().x, 1.5f) << "it rests half a second first";
    EXPECT_EQ(a->transform().parent(), nullptr);
    // By now about 0.85 s have passed since the stop: half a second of rest, then a shrink that
    // must be over, with the arrow hidden and back in the hand.
    Simulate(0.4f);
    EXPECT_FALSE(a->gameObject().activeSelf());
    EXPECT_EQ(a->transform().parent(), &hand->transform());
    EXPECT_EQ(a->transform().localPosition(), Vector3(0.f));
    // The angles are compared because a quaternion and its negative describe the same rotation, so
    // comparing components could fail for a correct pose.
    EXPECT_NEAR(glm::length(glm::eulerAngles(a->transform().localRotation()) -
                            glm::eulerAngles(Arrow::HandRotation())),
                0.f, 1e-4f);
    EXPECT_FLOAT_EQ(a->transform().localScale().x, 1.5f);
    // The hit detaches the blast so that it stays behind; it must be back under the arrow before
    // the next shot.
    EXPECT_EQ(a->explosionPs->transform().parent(), &a->transform());
}

// Putting the arrow in the hand has to cancel a shrink already under way. Otherwise the old shrink
// would go on and hide the arrow that has just been drawn.
TEST_F(Arrows, ADrawDuringTheShrinkKeepsTheNewArrowWhole) {
    Arrow* a = MakeArrow(PlayerType::Player);
    a->Shot(Vector3(0.f, 0.f, 20.f), hand->transform().position(), true, false);
    Step(2);
    a->StopArrow();
    Simulate(0.55f);  // shrinking now
    ASSERT_LT(a->transform().localScale().x, 1.f);
    a->SetArrowToHand(&hand->transform(), Vector3(0.f), Arrow::HandRotation());
    // Runs past the moment when the old shrink would have ended, about 0.85 s after the stop, so a
    // leftover routine would show up as a hidden or smaller arrow.
    Simulate(0.5f);
    EXPECT_TRUE(a->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(a->transform().localScale().x, 1.f);
}

// Arming only activates the fire's object; the routine started at the draw is what makes it emit.
// Disarming deactivates the object again.
TEST_F(Arrows, ArmingShowsTheFireAtTheNextDrawAndAHitWhileNotFlyingIsIgnored) {
    Arrow* a = MakeArrow(PlayerType::Player, true);
    a->ActivateExplosive(true);
    EXPECT_TRUE(a->firePs->gameObject().activeSelf());
    EXPECT_FALSE(a->firePs->isPlaying()) << "lit at the draw, not at arming";
    a->StartRoutine(a->EnableDisableParticeEffect());
    Step(1);
    EXPECT_TRUE(a->firePs->isEmitting());
    a->ActivateExplosive(false);
    EXPECT_FALSE(a->firePs->gameObject().activeSelf());

    // This arrow was never shot, so touching the enemy base must cost nothing, although the same
    // contact in flight costs bricks.
    GameObject* base = Target("Base", 0);
    static_cast<engine::Component*>(a)->OnTriggerEnter(*base->GetComponent<engine::Collider>());
    EXPECT_FLOAT_EQ(EnemyLoss(), 0.f);
}

}  // namespace

namespace {

// A castle's dome: the other side's armed arrows lose their charge on it and fly on, with a
// flash there; plain arrows and its own side's arrows pass untouched.
TEST_F(Arrows, ADomeTakesTheOtherSidesChargeAndLetsItsOwnArrowsThrough) {
    // The charge is lost just when the arrow is armed and the sides differ. The same-side rows
    // keep theirs, and the plain arrow has none to lose, so it must not set off the flash either.
    struct Row {
        PlayerType arrow, dome;
        bool armed;
        bool disarmed;
    };
    const Row rows[] = {
        {PlayerType::Player, PlayerType::AI, true, true},
        {PlayerType::AI, PlayerType::Player, true, true},
        {PlayerType::Player, PlayerType::Player, true, false},
        {PlayerType::AI, PlayerType::AI, true, false},
        {PlayerType::Player, PlayerType::AI, false, false},
    };
    gm->isGameStarted = true;
    int n = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE("row " + std::to_string(n++));
        GameObject* o = Target("CastleShield", game::layer::CastleShields);
        auto* dome = o->AddComponent<game::CastleShield>();
        dome->side = r.dome;
        dome->hitFlash = Make("Flash")->AddComponent<engine::ParticleSystem>();
        dome->hitFlash->playOnAwake = false;
        Arrow* a = MakeArrow(r.arrow, true);
        a->ActivateExplosive(r.armed);
        a->Shot(Vector3(0.f, 0.f, 20.f), hand->transform().position(), true, false);
        Step(1);
        static_cast<engine::Component*>(a)->OnTriggerEnter(*o->GetComponent<engine::Collider>());
        EXPECT_TRUE(a->isShooted) << "a dome never stops the arrow itself";
        EXPECT_EQ(a->IsExplosive, r.armed && !r.disarmed);
        // No frame runs between the contact and this check, so the flash has to produce its
        // particles at once, inside the handler.
        EXPECT_EQ(dome->hitFlash->particles().empty(), !r.disarmed);
        EXPECT_FLOAT_EQ(EnemyLoss(), 0.f);
        EXPECT_FLOAT_EQ(PlayerLoss(), 0.f);
        engine::Destroy(o);
        // dome is still read after its object was passed to Destroy, so this order needs the
        // component to stay alive until the Step below.
        engine::Destroy(&dome->hitFlash->gameObject());
        engine::Destroy(&a->gameObject());
        Step(1);
    }
}

// An armed arrow that hits a brick throws the bricks around it loose; a plain one only its own.
TEST_F(Arrows, AnArmedBrickHitThrowsTheNeighboursWithinTheBlastRadius) {
    settings->explosionRadius = 2.f;
    gm->isGameStarted = true;
    for (bool armed : {false, true}) {
        SCOPED_TRACE(armed ? "armed" : "plain");
        auto brick = [&](Vector3 at) {
            GameObject* o = Target("Brick", 6, at);
            o->transform().SetLocalScale(Vector3(1.f, 0.5f, 0.5f));
            // The body is added before CastleBrick and held kinematic; the checks below read it
            // through the brick's rb.
            o->AddComponent<engine::Rigidbody>()->SetKinematic(true);
            return o->AddComponent<game::CastleBrick>();
        };
        game::CastleBrick* hit = brick(Vector3(0.f, 1.f, 20.f));
        game::CastleBrick* near = brick(Vector3(1.1f, 1.f, 20.f));
        game::CastleBrick* far = brick(Vector3(5.f, 1.f, 20.f));
        Arrow* a = MakeArrow(PlayerType::Player, true);
        a->ActivateExplosive(armed);
        a->Shot(Vector3(0.f, 0.f, 20.f), hand->transform().position(), true, false);
        Step(1);
        // After one frame the arrow is still close to the hand, some 19 units from the bricks.
        // Moving it onto the struck brick puts the contact where a real one would be, with the
        // neighbour in reach of a blast around the arrow.
        a->transform().SetPosition(Vector3(0.f, 1.f, 20.f));
        static_cast<engine::Component*>(a)->OnTriggerEnter(*hit->col);
        EXPECT_FALSE(hit->rb->isKinematic());
        EXPECT_EQ(!near->rb->isKinematic(), armed);
        EXPECT_EQ(near->gameObject().layer == kGroundLayer, armed)
            << "loose bricks leave the arrows";
        EXPECT_TRUE(far->rb->isKinematic());
        // All the bricks go before the next pass, which builds its own at the same places;
        // leftovers would overlap them and could be caught by the armed blast.
        for (auto* b : {hit, near, far})
            engine::Destroy(&b->gameObject());
        engine::Destroy(&a->gameObject());
        Step(1);
    }
}

}  // namespace
