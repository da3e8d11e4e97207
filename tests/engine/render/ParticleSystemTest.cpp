/*
 * Runs a particle system through world frames or its own Simulate and checks how many particles
 * live, how they move and look, and when it counts as playing. Expected counts follow from burst
 * times, rate and lifetime, so each test picks lifetimes that make the live count tell what was
 * emitted.
 */
#include <gtest/gtest.h>

#include "engine/fx/ParticleSystem.h"
#include "engine/time/Time.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

class ParticleSystemTest : public TestWorld {
  protected:
    // The system starts silent, with no play on awake and no rate, so particles come only from
    // what a test sets or calls.
    ParticleSystem* MakeSystem() {
        GameObject* go = Make("Fx");
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->playOnAwake = false;
        ps->rateOverTime = 0.f;
        ps->startLifetime = 1.f;
        return ps;
    }
};

TEST_F(ParticleSystemTest, BurstsAndRateEmitOverOneCycle) {
    ParticleSystem* ps = MakeSystem();
    ps->duration = 1.f;
    // Five seconds outlast the one-second cycle, so until then the live count equals the total
    // emitted.
    ps->startLifetime = 5.f;
    ps->rateOverTime = 30.f;
    ps->bursts = {{0.f, 20}, {0.5f, 10}};
    EXPECT_FALSE(ps->isPlaying());
    ps->Play();
    Step(1);
    EXPECT_EQ(ps->particleCount(), 20 + 0);  // 1/60 s of rate is half a particle
    Simulate(0.5f);
    // About 0.517 s have passed: at 30 a second that is 15.5 particles, of which 15 whole ones are
    // out, and the second burst has fired.
    EXPECT_EQ(ps->particleCount(), 20 + 10 + 15);
    Simulate(1.f);
    // The cycle ended after one second: 20 + 10 + 30, then no more.
    EXPECT_EQ(ps->particleCount(), 60);
    // Emission ends with the cycle, but the system counts as playing until its last particle has
    // died.
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying());
    Simulate(5.f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleSystemTest, LoopingRestartsBurstsAndStopLetsParticlesDie) {
    ParticleSystem* ps = MakeSystem();
    ps->duration = 0.5f;
    ps->loop = true;
    // The lifetime is shorter than the gap between bursts: particles from 0.1 s are gone by 0.4 s,
    // before the burst at 0.6 s. Each rise in the count is therefore new emission, and four bursts
    // of 4 make 16.
    ps->startLifetime = 0.3f;
    ps->bursts = {{0.1f, 4}};
    ps->Play();
    int emitted = 0, last = 0;
    for (int i = 0; i < 120; ++i) {  // two seconds: four cycles
        ps->Simulate(1.f / 60.f);
        if (ps->particleCount() > last) emitted += ps->particleCount() - last;
        last = ps->particleCount();
    }
    EXPECT_EQ(emitted, 16);
    ps->Stop();
    EXPECT_FALSE(ps->isEmitting());
    ps->Simulate(0.31f);
    EXPECT_EQ(ps->particleCount(), 0);
    ps->Emit(3);
    // Passing true removes live particles at once instead of waiting out their lifetime.
    ps->Stop(true);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleSystemTest, ScaledTimeGravityAndColourOverLife) {
    ParticleSystem* ps = MakeSystem();
    ps->startSpeed = 0.f;
    ps->gravityModifier = 1.f;
    ps->simulationSpace = SimulationSpace::World;
    ps->startColor = {1, 1, 0, 1};
    ps->endColor = {1, 0, 0, 0};
    ps->startSize = 0.4f;
    ps->endSizeMultiplier = 0.5f;
    ps->radius = 0.f;
    ps->transform().SetPosition({0, 10, 0});
    ps->Emit(1);
    Time::timeScale = 0.f;
    Step(10);
    EXPECT_FLOAT_EQ(ps->particles()[0].position.y, 10.f);  // paused with the game
    Time::timeScale = 1.f;
    Step(30);  // half a second of falling
    const Particle& p = ps->particles()[0];
    EXPECT_NEAR(p.velocity.y, -9.81f * 0.5f, 1e-3f);
    // The exact fall is 1.226, to a height of 8.774. The tolerance covers the error of moving in
    // steps of 1/60 s.
    EXPECT_NEAR(p.position.y, 10.f - 0.5f * 9.81f * 0.25f, 0.1f);
    // Half of the one-second life is over, so green and alpha are midway from 1 to 0. The size
    // factor is midway from 1 to 0.5, and 0.4 * 0.75 gives 0.3.
    EXPECT_NEAR(ps->ColorOf(p).y, 0.5f, 1e-3f);
    EXPECT_NEAR(ps->ColorOf(p).w, 0.5f, 1e-3f);
    EXPECT_NEAR(ps->SizeOf(p), 0.3f, 1e-4f);
    EXPECT_TRUE(ps->transparent());
}

TEST_F(ParticleSystemTest, ShapesAimWhereTheyShould) {
    ParticleSystem* ps = MakeSystem();
    ps->maxParticles = 200;
    ps->startSpeed = 1.f;
    ps->angle = 20.f;
    ps->radius = 0.f;
    ps->simulationSpace = SimulationSpace::World;
    ps->transform().SetRotation(math::Euler(-90.f, 0.f, 0.f));  // forward is up
    ps->Emit(500);
    EXPECT_EQ(ps->particleCount(), 200);  // capped
    // Directions stay within 20 degrees of straight up, so at speed 1 the upward part is at least
    // cos 20, about 0.94.
    for (const Particle& p : ps->particles())
        EXPECT_GE(p.velocity.y, std::cos(glm::radians(20.f)) - 1e-4f);
    ps->Clear();
    ps->shape = ParticleShape::Sphere;
    ps->Emit(200);
    Vector3 mean(0.f);
    for (const Particle& p : ps->particles()) {
        EXPECT_NEAR(glm::length(p.velocity), 1.f, 1e-4f);
        // This averages the unit velocities; a cone would leave a mean close to length 1, an even
        // sphere one close to 0.
        mean += p.velocity / 200.f;
    }
    EXPECT_LT(glm::length(mean), 0.2f);  // spread all round
}

TEST_F(ParticleSystemTest, PlayOnAwakePlaysWhenEnabled) {
    GameObject* go = Make("Fx");
    go->SetActive(false);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->bursts = {{0.f, 5}};
    EXPECT_FALSE(ps->isPlaying());
    go->SetActive(true);
    Step();
    EXPECT_TRUE(ps->isEmitting());
    EXPECT_GE(ps->particleCount(), 5);
    // Switched off right after being added: it never plays.
    auto* quiet = Make("Quiet")->AddComponent<ParticleSystem>();
    quiet->playOnAwake = false;
    Step();
    EXPECT_FALSE(quiet->isPlaying());
}

}  // namespace
