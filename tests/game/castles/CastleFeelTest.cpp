/*
 * Checks what a player hears and sees when castles are hit: sounds, brick dust and camera shake.
 * The fixture loads the real sound table and builds the effects around a tagged camera before the
 * castles, then marks the match as started. Sounds are judged from the audio recorder's list of
 * what was played, dust by counting live particles, and the shake by a component that notes the
 * camera's position within each frame.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "content/Sounds.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Quality.h"
#include "game/castles/BrickDust.h"
#include "game/framework/Cues.h"
#include "game/shooting/CameraShake.h"
#include "support/TestAudio.h"
#include "tests/game/castles/CastleFixture.h"

namespace cues = game::cues;
using engine::Vector3;

namespace {

// Records where the camera is drawn from: runs after the shake on the camera's object.
class DrawnAt : public engine::Component {
  public:
    std::vector<Vector3> positions;

  protected:
    void LateUpdate() override { positions.push_back(transform().position()); }
};

// The shipped sound table, the dust pool and the camera of the game scene, with both castles.
class CastleFeel : public CastleWorld {
  protected:
    void SetUp() override {
        CastleWorld::SetUp();
        audio = world->AddSystem<engine::audio::AudioSystem>();
        content::LoadSounds(*audio);
        // The message is evaluated only on failure, when the list has a first element to read.
        ASSERT_TRUE(audio->table().problems.empty()) << audio->table().problems[0];
        camera = Make("Main Camera");
        camera->tag = "MainCamera";
        camera->transform().SetPosition(Vector3(0.f, 12.f, -14.f));
        camera->transform().LookAt(Vector3(0.f, 0.f, 15.f));
        camera->AddComponent<engine::Camera>();
        content::BuildFeel();
        // Added after the effects are built, so that its LateUpdate sees the position with the
        // shake already applied.
        drawn = camera->AddComponent<DrawnAt>();
        BuildCastles();
        gm->isGameStarted = true;
    }
    int DustParticles() const {
        int n = 0;
        for (auto* ps : game::BrickDust::Get().puffs)
            n += ps->particleCount();
        return n;
    }
    engine::audio::AudioSystem* audio = nullptr;
    engine::GameObject* camera = nullptr;
    DrawnAt* drawn = nullptr;
};

TEST_F(CastleFeel, TheShippedTableHasEveryCueTheGamePlays) {
    for (const char* c :
         {cues::kBowDraw,        cues::kBowRelease,     cues::kArrowsFlight,  cues::kArrowHitBrick,
          cues::kArrowHitFigure, cues::kArrowHitShield, cues::kBrickLoose,    cues::kBrickLand,
          cues::kExplosion,      cues::kShieldUp,       cues::kShieldHit,     cues::kHeal,
          cues::kFigureFall,     cues::kArmyMarch,      cues::kSwordClash,    cues::kLogRoll,
          cues::kCannon,         cues::kEnergyFull,     cues::kAbilityButton, cues::kCoinLand,
          cues::kVictory,        cues::kDefeat,         cues::kButtonTap})
        EXPECT_NE(audio->table().FindCue(c), nullptr) << c;
    for (const char* m : {cues::kMusicMenu, cues::kMusicMatch})
        EXPECT_NE(audio->table().FindMusic(m), nullptr) << m;
    EXPECT_TRUE(audio->table().FindCue(cues::kVictory)->ducksMusic);
    EXPECT_TRUE(audio->table().FindCue(cues::kDefeat)->ducksMusic);
}

TEST_F(CastleFeel, AVolleyIsHeardOnceWhateverTheNumberOfArchers) {
    ASSERT_TRUE(cm->IsThereActivePlayers(game::PlayerType::Player));
    cm->InputDownPlayer(0.f, 0.f);
    cm->InputUpPlayer(0.f, 0.f);
    Step();
    cm->InputDownAI(0.f, 0.f);
    cm->InputUpAI(0.f, 0.f);
    // Two counts are one volley from each side; a sound per archer would give more as soon as a
    // side has several.
    for (const char* c : {cues::kBowDraw, cues::kBowRelease, cues::kArrowsFlight})
        EXPECT_EQ(audio->recorder()->Count(c), 2) << c << ": one per side's volley";
}

TEST_F(CastleFeel, ACollapsingCastleKeepsItsBrickSoundsWithinTheirVoicesAndPuffsDust) {
    // The table's own limit, as a player hears it.
    const auto* land = audio->table().FindCue(cues::kBrickLand);
    ASSERT_NE(land, nullptr);
    // The argument is a change in health, not the new value, here far larger than the castle can
    // hold.
    cm->SetPlayerHealth(-1e6f);  // the whole castle comes down
    Simulate(0.5f);
    int maxDust = 0;
    for (int i = 0; i < 6 * 60; ++i) {
        Step();
        // Particles die out, so the peak is taken frame by frame and not read at the end.
        maxDust = std::max(maxDust, DustParticles());
    }
    std::vector<engine::audio::NullOutput::Played> lands;
    for (const auto& p : audio->recorder()->played())
        if (p.cue == cues::kBrickLand) lands.push_back(p);
    ASSERT_GT(lands.size(), 2u) << "bricks were heard landing";
    // At no moment do more landings sound than the cue's voices (a stolen voice stops).
    for (const auto& now : lands) {
        // The number of sounding voices can rise only when a landing starts, so testing at each
        // start covers every moment.
        int sounding = 0;
        for (const auto& p : lands) {
            const bool started = p.time <= now.time;
            // A higher pitch shortens the sound: 0.3 s at pitch 1.2 rings for 0.25 s. This is also
            // true of landings still to come, which is why started is needed too.
            const bool rang = now.time - p.time < land->seconds() / p.pitch;
            // A negative stoppedAt means the voice was not cut off.
            const bool cut = p.stoppedAt >= 0.f && p.stoppedAt <= now.time;
            sounding += started && rang && !cut;
        }
        EXPECT_LE(sounding, land->maxVoices) << "at " << now.time << " s";
    }
    const auto& starts = lands;
    size_t released = 0;
    // A brick whose body is no longer kinematic counts as released.
    for (auto* b : cm->playerCastleBlocks)
        for (auto* brick : b->bricks)
            released += brick->rb && !brick->rb->isKinematic();
    // Fewer than one landing heard for every four bricks: 100 released bricks allow at most 24.
    EXPECT_LT(starts.size() * 4, released) << "most landings are left out, not queued";
    EXPECT_GT(maxDust, 0);
    // Sounds kept minInterval apart over the 6.5 simulated seconds: an interval of 0.5 s would
    // allow 13 + 1 = 14, the one being the sound at the very start.
    EXPECT_LE(audio->recorder()->Count(cues::kBrickLoose),
              static_cast<int>(6.5f / audio->table().FindCue(cues::kBrickLoose)->minInterval) + 1);
}

TEST_F(CastleFeel, AtLowQualityNoDustIsEmitted) {
    // Low has to come first, since particles from a puff at High would still be alive and counted.
    engine::RenderQuality::current = engine::Quality::Low;
    game::BrickDust::Get().Puff(Vector3(0.f, 0.f, 5.f), 1.f);
    EXPECT_EQ(DustParticles(), 0);
    engine::RenderQuality::current = engine::Quality::High;
    game::BrickDust::Get().Puff(Vector3(0.f, 0.f, 5.f), 1.f);
    EXPECT_EQ(DustParticles(), game::BrickDust::Get().maxParticles);
}

TEST_F(CastleFeel, ACastleHitShakesThePictureByTheHealthTakenButNotTheCamera) {
    auto* shake = game::CameraShake::Find();
    ASSERT_NE(shake, nullptr);
    Step();
    const Vector3 rest = camera->transform().position();
    cm->SetEnemyHealth(-0.02f * cm->enemyStartHp);
    // Read before the next frame, while the shake is at its full strength.
    const float small = shake->amplitude();
    EXPECT_GT(small, 0.f);
    // Drops the frames before the hit, so that the three steps leave exactly three positions.
    drawn->positions.clear();
    Step(3);
    ASSERT_EQ(drawn->positions.size(), 3u);
    float moved = 0.f;
    for (const Vector3& p : drawn->positions)
        moved = std::max(moved, glm::length(p - rest));
    EXPECT_GT(moved, 0.f) << "the picture shakes";
    // The factor is the square root of 2, rounded up: an amplitude of 0.1 both across and up moves
    // the camera by about 0.1414.
    EXPECT_LE(moved, small * 1.415f) << "at most the amplitude across and up";
    EXPECT_EQ(camera->transform().position(), rest) << "between frames the camera is at rest";

    // Gives the first shake time to die away, so that the next amplitude comes from the bigger hit
    // alone.
    Simulate(1.f);
    cm->SetEnemyHealth(-0.2f * cm->enemyStartHp);
    EXPECT_GT(shake->amplitude(), small) << "a bigger hit shakes more";
    Simulate(1.f);
    // Exact equality: the offsets must leave no drift behind once the shake is over.
    EXPECT_EQ(camera->transform().position(), rest);
    EXPECT_EQ(shake->offset(), Vector3(0.f));
}

}  // namespace
