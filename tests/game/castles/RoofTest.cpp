#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "content/Figures.h"
#include "content/Roofs.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/castles/ObjectCleaner.h"
#include "game/castles/Roof.h"
#include "game/castles/RoofMaterialController.h"
#include "game/shooting/Arrow.h"
#include "tests/game/castles/CastleFixture.h"

using engine::GameObject;
using engine::Vector3;
using game::PlayerType;
using game::Roof;

namespace {

class Roofs : public CastleWorld {
  protected:
    static Roof* RoofOf(const std::vector<game::CastleBlock*>& blocks) {
        return blocks.back()->gameObject().GetComponentInChildren<Roof>();
    }
    // A player's arrow on its weapons layer, prepared for the match and shot straight from
    // `from` to just under the middle of `roof`'s eaves, so that it ends inside the roof.
    game::Arrow* ShootAt(const Roof& roof, bool armed, Vector3 from) {
        GameObject* o = Make("Arrow");
        o->layer = content::layer::WeaponsOf(PlayerType::Player);
        o->transform().SetPosition(from);
        auto* col = o->AddComponent<engine::CapsuleCollider>();
        col->SetTrigger(true);
        col->SetDirection(2);
        col->SetRadius(0.08f);
        col->SetHeight(0.9f);
        auto* a = o->AddComponent<game::Arrow>();
        a->Initilize(PlayerType::Player);
        a->ActivateExplosive(armed);
        a->DirectShot(roof.transform().position() + Vector3(0.f, 0.1f, 0.f), from);
        return a;
    }
    static size_t LooseBricks(const game::CastleBlock& block) {
        size_t n = 0;
        for (const game::CastleBrick* b : block.bricks)
            n += b->rb && !b->rb->isKinematic();
        return n;
    }
};

// The opponent's roof, struck by the player's armed arrow, falls onto its storey, loosens the
// posts it rested on, breaks into its tiles half a second later, and the tiles are gone after
// two clean-up waits. Nothing is created on the way: the tiles were made with the castle.
TEST_F(Roofs, ExplosiveArrowBringsTheRoofDownAndItsTilesAreClearedWithoutNewObjects) {
    BuildCastles();
    gm->isGameStarted = true;
    Roof* roof = RoofOf(cm->enemyCastleBlocks);
    ASSERT_NE(roof, nullptr);
    ASSERT_TRUE(roof->clearObject && roof->brokenObject);
    ASSERT_EQ(roof->smallPartsR.size(), roof->smallPartsC.size());
    ASSERT_FALSE(roof->smallPartsR.empty());
    // Tiles of one shape share a mesh, so that a broken roof costs few draws.
    std::set<const engine::Mesh*> shapes;
    for (engine::Rigidbody* part : roof->smallPartsR)
        shapes.insert(part->GetComponent<engine::MeshRenderer>()->mesh);
    EXPECT_LE(shapes.size(), roof->smallPartsR.size() / 2);
    game::Arrow* arrow = ShootAt(*roof, true, Vector3(0.f, 13.f, 26.f));
    Step(1);
    const size_t objects = world->objects().size();
    const size_t components = world->componentCount();
    const float restY = roof->transform().position().y;
    EXPECT_EQ(LooseBricks(*cm->enemyCastleBlocks.back()), 0u);

    int frames = 0;
    while (!roof->isActive && frames++ < 120)
        Step(1);
    ASSERT_TRUE(roof->isActive) << "the arrow reached the roof";
    EXPECT_FALSE(arrow->IsExplosive);
    // Falling: whole, lower each frame, not yet broken.
    Simulate(0.4f);
    EXPECT_LT(roof->transform().position().y, restY - 0.4f);
    EXPECT_TRUE(roof->clearObject->activeSelf());
    EXPECT_FALSE(roof->brokenObject->activeSelf());
    EXPECT_GE(LooseBricks(*cm->enemyCastleBlocks.back()), 2u) << "the posts' upper bricks";
    // Broken: the tiles fall in its place.
    Simulate(0.2f);
    EXPECT_FALSE(roof->clearObject->activeSelf());
    EXPECT_TRUE(roof->brokenObject->activeSelf());
    EXPECT_FALSE(roof->enabled());
    EXPECT_TRUE(roof->rb->isKinematic());
    for (engine::Rigidbody* part : roof->smallPartsR)
        EXPECT_FALSE(part->isKinematic());
    const float wait = settings->timeToClearBrokenObjects;
    Simulate(wait + 0.1f);
    for (engine::Collider* c : roof->smallPartsC)
        EXPECT_FALSE(c->enabled()) << "the tiles sink";
    EXPECT_TRUE(roof->brokenObject->activeSelf());
    Simulate(wait);
    EXPECT_FALSE(roof->brokenObject->activeSelf()) << "the tiles are gone";
    EXPECT_EQ(world->objects().size(), objects);
    EXPECT_EQ(world->componentCount(), components);
}

// A plain arrow sticks in the roof and leaves it where it rests; so does an armed arrow of the
// roof's own side, which its own roof does not stop.
TEST_F(Roofs, PlainArrowsAndTheOwnSidesArrowsLeaveTheRoofInPlace) {
    BuildCastles();
    gm->isGameStarted = true;
    Roof* roof = RoofOf(cm->enemyCastleBlocks);
    ASSERT_NE(roof, nullptr);
    const Vector3 rest = roof->transform().position();
    game::Arrow* arrow = ShootAt(*roof, false, Vector3(0.f, 13.f, 26.f));
    bool stuck = false;
    for (int i = 0; i < 120 && !stuck; ++i) {
        Step(1);
        stuck = arrow->transform().parent() == &roof->transform();
    }
    EXPECT_TRUE(stuck) << "the arrow sticks in the roof";
    Roof* own = RoofOf(cm->playerCastleBlocks);
    ASSERT_NE(own, nullptr);
    ShootAt(*own, true, own->transform().position() + Vector3(0.f, 3.f, -6.f));
    Simulate(2.f);
    for (Roof* r : {roof, own}) {
        EXPECT_FALSE(r->isActive);
        EXPECT_TRUE(r->rb->isKinematic());
        EXPECT_TRUE(r->clearObject->activeSelf());
        EXPECT_FALSE(r->brokenObject->activeSelf());
    }
    EXPECT_EQ(roof->transform().position(), rest);
}

// A destroyed castle's roof comes down with its bricks instead of hanging over the rubble.
TEST_F(Roofs, FallsWithItsDestroyedCastle) {
    BuildCastles();
    gm->isGameStarted = true;
    Roof* roof = RoofOf(cm->enemyCastleBlocks);
    ASSERT_NE(roof, nullptr);
    EXPECT_EQ(cm->enemyCastleBlocks.back()->roof, roof);
    cm->SetCastleHealth(PlayerType::Player, 1e9f);
    EXPECT_TRUE(roof->isActive);
    Simulate(0.6f);
    EXPECT_TRUE(roof->brokenObject->activeSelf());
    EXPECT_FALSE(RoofOf(cm->playerCastleBlocks)->isActive) << "the standing castle keeps its";
}

// A roof on its own over characters standing just below its eaves (attackers of the other
// side, 10 health each). It hits each character it meets once, for 1, and breaks at its
// fourth; with fewer it breaks at its half second.
class FallingRoof : public CastleWorld {
  protected:
    void Build(int characters) {
        GameObject* block = Make("Block");
        const content::RoofSpec spec = *content::GenerateKeep().blocks.back().roof;
        roof = content::BuildRoof(spec, PlayerType::AI, block->transform(), Vector3(0.f));
        Step(1);
        const float feet = spec.position.y - 0.1f - 1.8f;
        for (int i = 0; i < characters; ++i) {
            GameObject* o = Make("Attacker");
            o->tag = "Player";
            o->layer = settings->playerObjectsLayerID;
            const float x = -1.2f + 0.8f * static_cast<float>(i);
            o->transform().SetPosition(Vector3(x, feet, spec.position.z));
            o->AddComponent<engine::Rigidbody>()->SetKinematic(true);
            auto* capsule = o->AddComponent<engine::CapsuleCollider>();
            capsule->SetTrigger(true);
            capsule->SetRadius(0.22f);
            capsule->SetHeight(1.8f);
            capsule->SetCenter(Vector3(0.f, 0.9f, 0.f));
            auto* p = o->AddComponent<game::Player>();
            p->character.characterType = game::CharacterType::Attacker;
            p->character.playerType = PlayerType::Player;
            p->character.health = 10.f;
            people.push_back(p);
        }
        Step(1);
    }
    // Steps until the roof breaks; the seconds it took.
    float SecondsToBreak(float limit = 2.f) {
        float t = 0.f;
        while (!roof->brokenObject->activeSelf() && t < limit) {
            Step(1);
            t += 1.f / 60.f;
        }
        return t;
    }

    Roof* roof = nullptr;
    std::vector<game::Player*> people;
};

TEST_F(FallingRoof, BreaksAtItsFourthCharacter) {
    Build(5);
    // The fifth stands aside, out of the roof's way.
    people[4]->transform().SetPosition(Vector3(8.f, 0.f, 0.f));
    Step(1);
    roof->ActivateRoof();
    EXPECT_LT(SecondsToBreak(), 0.45f);
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(people[static_cast<size_t>(i)]->character.health, 9.f) << i;
    EXPECT_FLOAT_EQ(people[4]->character.health, 10.f);
    for (game::Player* p : people)
        EXPECT_EQ(p->gameObject().tag, "Player") << "a survivor stays a target";
}

TEST_F(FallingRoof, HitsEachCharacterOnceAndASecondHitChangesNothing) {
    Build(2);
    roof->ActivateRoof();
    Simulate(0.3f);
    ASSERT_EQ(roof->hitCharacters().size(), 2u);
    EXPECT_FALSE(roof->brokenObject->activeSelf());
    // The same character meeting the roof again, and a second armed arrow.
    auto* again = people[0]->GetComponent<engine::Collider>();
    static_cast<engine::Component*>(roof)->OnTriggerEnter(*again);
    roof->ActivateRoof();
    EXPECT_EQ(roof->killCount, 2);
    EXPECT_FLOAT_EQ(people[0]->character.health, 9.f);
    // Broken at the first arrow's half second, not a second one's.
    const float more = SecondsToBreak();
    EXPECT_NEAR(0.3f + more, 0.5f, 0.04f);
    EXPECT_EQ(roof->killCount, 0);
}

// The see-through volume under the player's top roof, with the storey's two archers in it.
TEST_F(Roofs, SeeThroughWhileCharactersStandUnderIt) {
    BuildCastles();
    Roof* roof = RoofOf(cm->playerCastleBlocks);
    ASSERT_NE(roof, nullptr);
    game::RoofMaterialController* see = roof->roofMaterialController;
    ASSERT_NE(see, nullptr);
    engine::MeshRenderer* look = see->meshRenderer;
    ASSERT_NE(look, nullptr);
    std::vector<game::Player*>& archers = cm->playerCastleBlocks.back()->players;
    ASSERT_EQ(archers.size(), 2u);
    Step(2);
    EXPECT_EQ(look->material, see->transparentMaterial) << "the archers stand under it";

    // One leaves: opaque at once, though the other stays, and it stays opaque.
    const Vector3 place = archers[0]->transform().position();
    archers[0]->transform().SetPosition(place + Vector3(0.f, 0.f, 6.f));
    Step(2);
    EXPECT_EQ(look->material, see->myMaterial);
    Simulate(1.f);
    EXPECT_EQ(look->material, see->myMaterial);
    // Coming back makes it see-through again.
    archers[0]->transform().SetPosition(place);
    Step(2);
    EXPECT_EQ(look->material, see->transparentMaterial);

    // Both vanish where they stand (no one leaves): it clears 3 seconds after the last stay.
    for (game::Player* a : archers)
        a->gameObject().SetActive(false);
    Simulate(game::RoofMaterialController::kLinger - 0.2f);
    EXPECT_EQ(look->material, see->transparentMaterial);
    Simulate(0.4f);
    EXPECT_EQ(look->material, see->myMaterial);

    // A broken roof leaves its volume hidden and the roof's own look on the model.
    archers[0]->gameObject().SetActive(true);
    Step(2);
    ASSERT_EQ(look->material, see->transparentMaterial);
    roof->ActivateRoof();
    Simulate(0.6f);
    EXPECT_EQ(look->material, see->myMaterial);
    EXPECT_FALSE(see->gameObject().activeSelf());
}

// A loose object with a cleaner vanishes 3 seconds after it lands, having dropped its collider
// a second before; a disabled cleaner leaves it on the ground.
TEST_F(Roofs, ObjectCleanerClearsWhatLandsUnlessDisabled) {
    for (bool enabled : {true, false}) {
        SCOPED_TRACE(enabled ? "enabled" : "disabled");
        GameObject* o = Make("Debris");
        o->transform().SetPosition(Vector3(3.f, 0.6f, 3.f));
        o->transform().SetLocalScale(Vector3(0.3f));
        auto* box = o->AddComponent<engine::BoxCollider>();
        o->AddComponent<engine::Rigidbody>();
        auto* cleaner = o->AddComponent<game::ObjectCleaner>();
        cleaner->hasCollider = true;
        cleaner->hasRigidbody = true;
        cleaner->SetEnabled(enabled);
        Simulate(0.5f);  // landed
        Simulate(game::ObjectCleaner::kAfterLanding);
        EXPECT_EQ(box->enabled(), !enabled);
        EXPECT_TRUE(o->activeSelf());
        Simulate(1.f);
        EXPECT_EQ(o->activeSelf(), !enabled);
    }
}

}  // namespace
