/*
 * Runs a particle effect from birth to drawing. Update starts a pending play and passes the frame
 * time to Simulate, which ages and moves the living, removes the expired, then works out how many
 * newborns the rate and the bursts owe. Each newborn is built by EmitOne from the effect's own
 * random state, which must be seeded before the first draw. AddToPlan turns the surviving
 * particles into instances for the renderer.
 */
#include "engine/fx/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Quality.h"
#include "engine/time/Time.h"

namespace engine {

namespace {
uint32_t gParticleSeed = 0x9E3779B9u;
constexpr float kGravity = 9.81f;
constexpr float kPi = 3.14159265358979f;
}  // namespace

// Particles draw from their own generator so that effects never shift the game's seeded
// random sequence.
float ParticleSystem::Random01() {
    // A xorshift step maps zero to zero, so every entry point that may draw seeds rng_ with an odd
    // number first. The top 24 bits fit a float exactly, which keeps the result below 1.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::OnEnable() {
    if (rng_ == 0) {
        gParticleSeed = gParticleSeed * 1664525u + 1013904223u;
        rng_ = gParticleSeed | 1u;
    }
    JoinPlan();
    // Decided at the next Update, so settings made right after AddComponent still count.
    playPending_ = true;
}

void ParticleSystem::OnDisable() {
    LeavePlan();
}

void ParticleSystem::Play() {
    playPending_ = false;
    // Play and Emit can run before OnEnable has seeded the generator, so they seed it in the same
    // way.
    if (rng_ == 0) rng_ = (gParticleSeed = gParticleSeed * 1664525u + 1013904223u) | 1u;
    time_ = 0.f;
    emitDebt_ = 0.f;
    emitting_ = true;
    burstFired_.assign(bursts.size(), false);
}

void ParticleSystem::Stop(bool clear) {
    playPending_ = false;
    emitting_ = false;
    if (clear) particles_.clear();
}

void ParticleSystem::Emit(int count) {
    if (rng_ == 0) rng_ = (gParticleSeed = gParticleSeed * 1664525u + 1013904223u) | 1u;
    for (int i = 0; i < count; ++i)
        EmitOne();
}

void ParticleSystem::EmitOne() {
    // A particle over the limit is dropped, not queued: the caller has already taken it off the
    // emission debt.
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    if (!essential && !RenderQuality::decorations()) return;
    Particle p;
    Vector3 dir, pos;
    if (shape == ParticleShape::Sphere) {
        // Uniform direction: z uniform in [-1, 1], angle uniform.
        float z = Random01() * 2.f - 1.f, a = Random01() * 2.f * kPi;
        float r = std::sqrt(std::max(0.f, 1.f - z * z));
        dir = Vector3(r * std::cos(a), r * std::sin(a), z);
        // The cube root spreads positions evenly through the ball's volume; without it they would
        // crowd at the centre.
        pos = dir * (radius * std::cbrt(Random01()));
    } else {
        float half = glm::radians(std::clamp(angle, 0.f, 90.f));
        float a = Random01() * 2.f * kPi;
        // A uniform cosine spreads directions evenly over the cone's cap. At 25 degrees it runs
        // from about 0.906 to 1.
        float cosT = 1.f - Random01() * (1.f - std::cos(half));
        float sinT = std::sqrt(std::max(0.f, 1.f - cosT * cosT));
        dir = Vector3(sinT * std::cos(a), sinT * std::sin(a), cosT);
        // The square root does for the disc's area what the cube root does for the ball.
        float d = radius * std::sqrt(Random01());
        float b = Random01() * 2.f * kPi;
        pos = Vector3(d * std::cos(b), d * std::sin(b), 0.f);
    }
    Vector3 vel = dir * Sample(startSpeed);
    // World particles are placed once, at birth, so moving the object later leaves them behind.
    // Local ones stay relative to it.
    if (simulationSpace == SimulationSpace::World) {
        const Transform& t = transform();
        pos = t.TransformPoint(pos);
        vel = t.TransformDirection(vel);
    }
    p.position = pos;
    p.velocity = vel;
    // The floor keeps the age / lifetime divisions in ColorOf and SizeOf away from zero.
    p.lifetime = std::max(1e-3f, Sample(startLifetime));
    p.startSize = Sample(startSize);
    if (randomRotation) {
        Vector3 axis(Random01() - 0.5f, Random01() - 0.5f, Random01() - 0.5f);
        if (glm::length(axis) < 1e-3f) axis = Vector3(0, 1, 0);
        p.spinAxis = glm::normalize(axis);
        p.rotation = glm::angleAxis(Random01() * 2.f * kPi, p.spinAxis);
        p.spinSpeed = (Random01() * 2.f - 1.f) * maxSpinSpeed;
    }
    particles_.push_back(p);
}

void ParticleSystem::Update() {
    if (playPending_ && playOnAwake) Play();
    playPending_ = false;
    Simulate(Time::deltaTime);
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0.f) return;
    // Age and move the living first, so newborns start at their emission point.
    Vector3 gravity(0.f, -kGravity * gravityModifier, 0.f);
    // Local velocities are in the object's axes, so world down is turned into them; otherwise a
    // tilted emitter would tilt gravity.
    if (simulationSpace == SimulationSpace::Local)
        gravity = transform().InverseTransformDirection(gravity);
    // Clamped at zero so a long step stops a particle instead of reversing it. Drag 2 over 0.1 s
    // keeps 0.8 of the velocity.
    float keep = drag > 0.f ? std::max(0.f, 1.f - drag * dt) : 1.f;
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity = p.velocity * keep + gravity * dt;
        p.position += p.velocity * dt;
        if (p.spinSpeed != 0.f)
            p.rotation = glm::angleAxis(glm::radians(p.spinSpeed * dt), p.spinAxis) * p.rotation;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    if (!emitting_) return;
    float before = time_;
    time_ += dt;
    float cycle = std::max(duration, 1e-3f);
    // Each pass covers the part of the step inside one cycle. With a looping cycle of 1 s, time
    // 0.9 and a step of 0.3, the first pass emits for 0.9 to 1.0 and the second for 0 to 0.2.
    while (true) {
        float end = std::min(time_, cycle);
        // burstFired_ is sized when a cycle starts, so a burst added during a cycle waits for the
        // next one.
        for (size_t i = 0; i < bursts.size() && i < burstFired_.size(); ++i)
            if (!burstFired_[i] && bursts[i].time <= end) {
                burstFired_[i] = true;
                Emit(bursts[i].count);
            }
        if (rateOverTime > 0.f) {
            emitDebt_ += (end - before) * rateOverTime;
            int n = static_cast<int>(emitDebt_ + 1e-4f);  // float sums fall just short
            // The fraction is carried over: at 10 per second, 0.25 s owes 2.5, emits 2 and leaves
            // 0.5.
            emitDebt_ -= static_cast<float>(n);
            Emit(n);
        }
        if (time_ < cycle) break;
        if (!loop) {
            emitting_ = false;
            break;
        }
        time_ -= cycle;
        before = 0.f;
        burstFired_.assign(bursts.size(), false);
    }
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    float t = std::clamp(p.age / p.lifetime, 0.f, 1.f);
    return glm::mix(startColor, endColor, t);
}

float ParticleSystem::SizeOf(const Particle& p) const {
    float t = std::clamp(p.age / p.lifetime, 0.f, 1.f);
    return p.startSize * (1.f + (endSizeMultiplier - 1.f) * t);
}

const Mesh* ParticleSystem::drawMesh() const {
    if (mesh) return mesh;
    return GetPrimitiveMesh(renderMode == ParticleRenderMode::Billboard ? PrimitiveType::Quad
                                                                        : PrimitiveType::Cube);
}

const Material* ParticleSystem::drawMaterial() const {
    if (material) return material;
    static const Material unlitWhite = [] {
        Material m;
        m.name = "Particles";
        m.unlit = true;
        return m;
    }();
    return &unlitWhite;
}

bool ParticleSystem::transparent() const {
    return drawMaterial()->transparent() || startColor.w < 0.999f || endColor.w < 0.999f;
}

}  // namespace engine

namespace engine {

namespace {
// Length of the longest basis column, compared squared so that one square root is enough.
float MaxAxisScale(const Matrix4& m) {
    float sx = glm::dot(Vector3(m[0]), Vector3(m[0]));
    float sy = glm::dot(Vector3(m[1]), Vector3(m[1]));
    float sz = glm::dot(Vector3(m[2]), Vector3(m[2]));
    return std::sqrt(std::max({sx, sy, sz}));
}
}  // namespace

void ParticleSystem::AddToPlan(PlanBuilder& plan) {
    if (particles_.empty()) return;
    const Mesh* mesh = drawMesh();
    const Material* mat = drawMaterial();
    const bool billboard = renderMode == ParticleRenderMode::Billboard;
    const bool local = simulationSpace == SimulationSpace::Local;
    const Matrix4 base = local ? transform().localToWorldMatrix() : Matrix4(1.f);
    const float baseScale = local ? MaxAxisScale(base) : 1.f;
    const Quaternion cameraRotation = plan.cameraRotation();
    const Vector3 eye = plan.cameraPosition(), fwd = plan.cameraForward();
    // Only the material's colour tints the particles; its alpha is replaced by 1, so the
    // particle's own alpha stands.
    const Color tint(Vector3(mat->color), 1.f);
    auto& list = plan.Group(mesh, mat, transparent());
    for (const Particle& p : particles_) {
        float size = SizeOf(p);
        Vector3 worldPos = local ? Vector3(base * Vector4(p.position, 1.f)) : p.position;
        // The largest axis scale makes the culling sphere cover a mesh stretched unevenly by the
        // object, and the extra size is margin.
        if (!plan.Visible(worldPos, size * mesh->boundsRadius * baseScale + size)) continue;
        // A billboard takes only its position from the object, while a mesh particle also inherits
        // its rotation and scale. In world space base is the identity.
        Matrix4 model = billboard ? math::TRS(worldPos, cameraRotation, Vector3(size))
                                  : base * math::TRS(p.position, p.rotation, Vector3(size));
        list.push_back({{model, ColorOf(p) * tint}, glm::dot(worldPos - eye, fwd)});
    }
}

}  // namespace engine
