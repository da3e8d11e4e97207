#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/BlockPool.h"
#include "engine/core/Component.h"
#include "engine/render/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/PlanSource.h"

namespace engine {

// A value picked uniformly in [min, max] for each particle.
struct MinMax {
    float min = 0.f, max = 0.f;
    MinMax() = default;
    MinMax(float v) : min(v), max(v) {}
    MinMax(float lo, float hi) : min(lo), max(hi) {}
};

enum class ParticleShape { Cone, Sphere };
enum class SimulationSpace { Local, World };
enum class ParticleRenderMode { Mesh, Billboard };

struct ParticleBurst {
    float time = 0.f;  // seconds after Play (within each loop)
    int count = 0;
};

struct Particle {
    Vector3 position{0.f};  // in the simulation space
    Vector3 velocity{0.f};
    Quaternion rotation{1, 0, 0, 0};
    Vector3 spinAxis{0.f, 1.f, 0.f};
    float spinSpeed = 0.f;  // degrees per second
    float age = 0.f;
    float lifetime = 1.f;
    float startSize = 1.f;
};

// Emits, moves and draws short-lived particles: brick dust, explosions, sparks. Simulated in
// scaled time in Update (so a paused game freezes them); drawn as instanced small meshes
// (cubes by default) or camera-facing quads. Colour and size go from start to end over each
// particle's life.
class ParticleSystem : public Component, public PlanSource {
  public:
    // Main.
    float duration = 1.f;  // one emission cycle
    bool loop = false;
    bool playOnAwake = true;  // plays each time it is enabled (from its next Update)
    MinMax startLifetime{1.f};
    MinMax startSpeed{3.f};
    MinMax startSize{0.2f};
    float endSizeMultiplier = 1.f;  // size at the end of life, times the start size
    Color startColor{1.f};
    Color endColor{1.f};
    float gravityModifier = 0.f;  // times 9.81 down
    float drag = 0.f;             // fraction of speed lost per second
    bool randomRotation = true;
    float maxSpinSpeed = 180.f;
    SimulationSpace simulationSpace = SimulationSpace::Local;
    int maxParticles = 1000;
    // Decoration (dust) emits nothing at low graphics quality; gameplay feedback (explosions)
    // is essential and always shows.
    bool essential = true;

    // Emission.
    float rateOverTime = 10.f;  // particles per second while emitting
    std::vector<ParticleBurst> bursts;

    // Shape: a cone around the local forward (+z) from a disc of `radius`, or a sphere.
    ParticleShape shape = ParticleShape::Cone;
    float angle = 25.f;   // cone half-angle, degrees
    float radius = 0.1f;  // cone base disc / sphere radius

    // Look. A null material draws the particle colours unlit.
    ParticleRenderMode renderMode = ParticleRenderMode::Mesh;
    const Mesh* mesh = nullptr;  // null: a cube (Mesh mode) or a quad (Billboard)
    Material* material = nullptr;

    void Play();
    // Stops emitting; live particles finish their lives unless `clear`.
    void Stop(bool clear = false);
    void Clear() { particles_.clear(); }
    // Emits `count` particles at once (not counted against the cycle's bursts).
    void Emit(int count);
    // Emitting, or particles still alive.
    bool isPlaying() const { return emitting_ || !particles_.empty(); }
    bool isEmitting() const { return emitting_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // From the pool: a burst grows its list the first time it plays, and many play in a match.
    using Particles = std::vector<Particle, PoolAllocator<Particle>>;
    const Particles& particles() const { return particles_; }
    float time() const { return time_; }

    // Advances the simulation by dt seconds (Update does this with Time::deltaTime).
    void Simulate(float dt);

    // Colour and size of a particle at its age.
    Color ColorOf(const Particle& p) const;
    float SizeOf(const Particle& p) const;
    const Mesh* drawMesh() const;
    const Material* drawMaterial() const;
    // Whether any particle can be see-through (end or start alpha below 1, or the material).
    bool transparent() const;

    void AddToPlan(PlanBuilder& plan) override;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    float Random01();
    float Sample(const MinMax& m) { return m.min + (m.max - m.min) * Random01(); }
    void EmitOne();

    Particles particles_;
    std::vector<bool, PoolAllocator<bool>> burstFired_;  // pooled: set up at each play
    float time_ = 0.f;
    float emitDebt_ = 0.f;
    bool emitting_ = false;
    bool playPending_ = false;
    uint32_t rng_ = 0;
};

}  // namespace engine
