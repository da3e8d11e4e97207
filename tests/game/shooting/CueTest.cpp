/*
 * Checks which sound cues the shooting code plays, by staging events directly and comparing what
 * the test audio recorded. The fixture builds on the shooting world, installs the audio and a hand
 * for arrows to start from, and offers builders for arrows and targets. One test runs a table of
 * arrow hits, comparing the cues heard after each contact with an exact ordered list. The other
 * covers brick landings, a button tap and the end of a match, reading the gain or the number of
 * times a cue was played. The recording grows throughout a test, so checks look at its end, at a
 * count, or at what was added since an earlier reading.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Layers.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/castles/CastleBrick.h"
#include "game/framework/ButtonClick.h"
#include "game/framework/Cues.h"
#include "game/units/Player.h"
#include "support/TestAudio.h"
#include "tests/game/shooting/ShootingFixture.h"

using engine::GameObject;
using engine::Vector3;
using game::Arrow;
using game::PlayerType;
namespace cues = game::cues;

namespace {

// SetUp registers this number under the name "Ground" and the ground targets carry it, so a lookup
// by name and the objects agree.
constexpr int kGroundLayer = 9;

// The test audio is installed with this list, which contains each cue the tests below expect.
const std::vector<std::string> kAllCues = {
    cues::kBowDraw,        cues::kBowRelease,     cues::kArrowsFlight,  cues::kArrowHitBrick,
    cues::kArrowHitFigure, cues::kArrowHitShield, cues::kBrickLoose,    cues::kBrickLand,
    cues::kExplosion,      cues::kShieldUp,       cues::kShieldHit,     cues::kHeal,
    cues::kFigureFall,     cues::kArmyMarch,      cues::kSwordClash,    cues::kLogRoll,
    cues::kCannon,         cues::kEnergyFull,     cues::kAbilityButton, cues::kCoinLand,
    cues::kVictory,        cues::kDefeat,         cues::kButtonTap};

class Cues : public ShootingWorld {
  protected:
    // The base set-up has to run first, because it creates the world that the audio is installed
    // into.
    void SetUp() override {
        ShootingWorld::SetUp();
        engine::Layers::Clear();
        engine::Layers::SetName(kGroundLayer, "Ground");
        audio = InstallTestAudio(*world, kAllCues);
        MakeCastles();
        hand = Make("Hand");
        hand->transform().SetPosition(Vector3(0.f, 5.f, 1.f));
    }
    // Builds an arrow held in the hand and ready to shoot. The layer follows the side, 7 for the
    // player and 8 otherwise, and the explosion's particles are attached before Initilize with
    // play-on-awake off, so they do not start by themselves.
    Arrow* MakeArrow(PlayerType side) {
        GameObject* o = Make("Arrow", &hand->transform());
        o->layer = side == PlayerType::Player ? 7 : 8;
        o->AddComponent<engine::SphereCollider>()->SetTrigger(true);
        auto* a = o->AddComponent<Arrow>();
        a->explosionPs = Make("Explosion", &o->transform())->AddComponent<engine::ParticleSystem>();
        a->explosionPs->playOnAwake = false;
        a->SetArrowToHand(&hand->transform(), Vector3(0.f), Arrow::HandRotation());
        a->Initilize(side);
        return a;
    }
    GameObject* Target(const std::string& tag, int layer) {
        GameObject* o = Make(tag);
        o->tag = tag;
        o->layer = layer;
        o->transform().SetPosition(Vector3(0.f, 1.f, 20.f));
        o->AddComponent<engine::BoxCollider>();
        return o;
    }
    // Returns the cues recorded after the first `from`: with five heard and `from` 3, the last
    // two. The clamp yields an empty list when `from` exceeds the count, instead of an iterator
    // past the end.
    std::vector<std::string> HeardSince(size_t from) {
        auto all = Heard(*audio);
        return {all.begin() + static_cast<long>(std::min(from, all.size())), all.end()};
    }
    engine::audio::AudioSystem* audio = nullptr;
    GameObject* hand = nullptr;
};

// Each hit an arrow can make, and the cues it must play (in order), nothing more.
TEST_F(Cues, EveryArrowHitPlaysItsCue) {
    enum class Extra { None, Attacker, ShieldedAttacker, Brick };
    struct Row {
        const char* tag;
        int layer;
        bool armed;
        Extra extra;
        std::vector<std::string> expected;
    };
    // The same tag can give different results: "Player" on layer 6 is hit but on layer 12 is not,
    // and an armed arrow adds the explosion, which for a brick comes between the hit and the
    // loosening.
    const Row rows[] = {
        {"Player", 6, false, Extra::Attacker, {cues::kArrowHitFigure}},
        {"Player", 6, false, Extra::ShieldedAttacker, {cues::kArrowHitShield}},
        {"Player", 6, true, Extra::Attacker, {cues::kArrowHitFigure, cues::kExplosion}},
        {"Player", 12, false, Extra::Attacker, {}},  // its own side: no hit
        {"Brick", 6, false, Extra::Brick, {cues::kArrowHitBrick, cues::kBrickLoose}},
        {"Brick",
         6,
         true,
         Extra::Brick,
         {cues::kArrowHitBrick, cues::kExplosion, cues::kBrickLoose}},
        {"Base", 0, false, Extra::None, {cues::kArrowHitBrick}},
        {"Ground", kGroundLayer, false, Extra::None, {}},
        {"Ground", kGroundLayer, true, Extra::None, {cues::kExplosion}},
        {"Roof", 6, true, Extra::None, {cues::kExplosion}},
        {"CastleShield", 0, false, Extra::None, {cues::kShieldHit}},
        {"CastleShield", 0, true, Extra::None, {cues::kShieldHit, cues::kExplosion}},
    };
    gm->isGameStarted = true;
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.tag) + (r.armed ? " armed" : "") + " extra " +
                     std::to_string(static_cast<int>(r.extra)));
        Arrow* a = MakeArrow(PlayerType::Player);
        a->ActivateExplosive(r.armed);
        a->Shot(Vector3(0.f, 0.f, 20.f), hand->transform().position(), true, false);
        GameObject* other = Target(r.tag, r.layer);
        if (r.extra == Extra::Attacker || r.extra == Extra::ShieldedAttacker) {
            auto* victim = other->AddComponent<game::Player>();
            victim->character.characterType = game::CharacterType::Attacker;
            victim->IsShield = r.extra == Extra::ShieldedAttacker;
        } else if (r.extra == Extra::Brick) {
            // Kinematic stands for a brick still fixed in its wall, so the hit is what loosens it.
            other->AddComponent<engine::Rigidbody>()->SetKinematic(true);
            other->AddComponent<game::CastleBrick>();
        }
        Step(1);
        // Counted after the shot and one frame, so cues from preparing the arrow stay out of the
        // comparison.
        const size_t before = Heard(*audio).size();
        // The contact is handed over directly, so the result does not depend on the arrow's flight
        // reaching the target.
        static_cast<engine::Component*>(a)->OnTriggerEnter(
            *other->GetComponent<engine::Collider>());
        EXPECT_EQ(HeardSince(before), r.expected);
        engine::Destroy(other);
        engine::Destroy(&a->gameObject());
        // Gives the destroyed pair a frame to go before the next row places its target at the same
        // point.
        Step(1);
    }
}

TEST_F(Cues, ABrickLandingIsLouderForABiggerFallAndATapAndTheEndOfAMatchAreHeard) {
    auto land = [&](float speed) {
        GameObject* o = Make("Brick");
        o->AddComponent<engine::BoxCollider>();
        o->AddComponent<engine::Rigidbody>();
        auto* brick = o->AddComponent<game::CastleBrick>();
        GameObject* ground = Target("Ground", kGroundLayer);
        engine::Collision c;
        c.gameObject = ground;
        c.relativeVelocity = Vector3(0.f, speed, 0.f);
        Simulate(0.5f);
        static_cast<engine::Component*>(brick)->OnCollisionEnter(c);
        const auto& last = audio->recorder()->played().back();
        EXPECT_EQ(last.cue, cues::kBrickLand);
        return last.gain;
    };
    const float soft = land(1.f), hard = land(game::CastleBrick::kHardLanding);
    // With the hard landing at full gain 1, this requires the soft one to stay below 0.5.
    EXPECT_GT(hard, soft * 2.f);
    EXPECT_FLOAT_EQ(hard, 1.f);

    // On its castle's base a brick is heard too, once however it bounces; a brick that only
    // settles where it was released, or is still in its wall, is not.
    auto contacts = [&](const char* tag, float speed, bool loose, int times) {
        GameObject* o = Make("Brick");
        o->AddComponent<engine::BoxCollider>();
        o->AddComponent<engine::Rigidbody>()->SetKinematic(!loose);
        auto* brick = o->AddComponent<game::CastleBrick>();
        engine::Collision c;
        c.gameObject = Target(tag, 0);
        c.relativeVelocity = Vector3(0.f, speed, 0.f);
        // Earlier calls leave their landings in the same recording, so only the difference belongs
        // to this brick.
        const int before = audio->recorder()->Count(cues::kBrickLand);
        for (int i = 0; i < times; ++i) {
            // Spaces the contacts half a second apart, so three bounces cover about 1.5 seconds
            // and must still give a single cue.
            Simulate(0.5f);
            static_cast<engine::Component*>(brick)->OnCollisionEnter(c);
        }
        return audio->recorder()->Count(cues::kBrickLand) - before;
    };
    EXPECT_EQ(contacts("Base", 4.f, true, 3), 1);
    EXPECT_EQ(contacts("Base", 0.2f, true, 1), 0);
    EXPECT_EQ(contacts("Base", 4.f, false, 1), 0);
    EXPECT_EQ(contacts("Untagged", 4.f, true, 1), 0);

    auto* button = Make("Button")->AddComponent<game::framework::ButtonClick>();
    button->CallFunction();
    EXPECT_EQ(Heard(*audio).back(), cues::kButtonTap);

    for (bool win : {true, false}) {
        // Set again on each pass because the previous one ended the match.
        gm->isGameStarted = true;
        gm->EndGame(win);
        EXPECT_EQ(Heard(*audio).back(), win ? cues::kVictory : cues::kDefeat);
        gm->EndGame(win);
        // Victory and defeat are counted separately, so each total stays at 1 although EndGame
        // runs four times in all.
        EXPECT_EQ(audio->recorder()->Count(win ? cues::kVictory : cues::kDefeat), 1)
            << "a match ends once";
    }
}

}  // namespace
