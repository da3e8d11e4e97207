#include "engine/physics/PhysicsWorld.h"

#include <LinearMath/btAlignedAllocator.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/BlockPool.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Profiler.h"
#include "engine/core/World.h"
#include "engine/physics/detail/PhysicsImpl.h"

namespace engine {

namespace {
// The simulation makes and drops tree nodes, shapes and pair algorithms as things move, wake
// and change; its blocks come from the pool, so a steady match does not reach the heap. Set
// before main, ahead of any simulation object (a block must go back where it came from).
const bool kSimulationUsesPool = [] {
    btAlignedAllocSetCustom([](size_t bytes) { return BlockPool::Allocate(bytes); },
                            [](void* block) { BlockPool::Free(block); });
    return true;
}();
}  // namespace

PhysicsWorld::Impl::Impl(PhysicsWorld* o) : owner(o) {
    PresizePairCache();
    filter.impl = this;
    world.getPairCache()->setOverlapFilterCallback(&filter);
    world.setGravity(ToBt(gravity));
    world.setForceUpdateAllAabbs(false);
    ApplyWorldSettings();
    // Sized for a match's peak (two castles in rubble, volleys in the air), so that the steps
    // of a match do not grow them.
    touching.reserve(2048);
    nextTouching.reserve(2048);
    gathered.reserve(2048);
    broadphase.partners.reserve(32);
    gatheredOrder.reserve(2048);
    events.reserve(512);
    removedSinceStep.reserve(256);
    stale.reserve(4096);
    collision.contacts.reserve(8);
    overlapStack.reserve(256);
    overlapHits.reserve(1024);
    overlapFound.reserve(1024);
    // The simulation's blocks for such a peak (tree nodes, manifolds, pair algorithms, small
    // lists): a quarter of a megabyte of each class from 32 bytes to 8 KB, taken once per
    // process. Requests of 16 to 4096 bytes, one class each.
    for (int i = 0; i < 9; ++i) {
        const size_t block = size_t{32} << i;
        BlockPool::Reserve(size_t{16} << i, std::max<size_t>(64, (size_t{256} << 10) / block));
    }
}

void PhysicsWorld::Impl::ApplyWorldSettings() {
    world.getSolverInfo().m_numIterations = std::max(1, settings.solverIterations);
    world.getSolverInfo().m_leastSquaresResidualThreshold =
        std::max(0.f, settings.residualThreshold);
    gDeactivationTime = settings.deactivationTime;
    world.lightDeactivationTime = settings.lightDeactivationTime;
    solver.lightResidual = std::max(0.f, settings.lightResidualThreshold);
    broadphase.m_prediction = std::max(0.f, settings.broadphasePrediction);
}

void PhysicsWorld::Impl::PresizePairCache() {
    // Bullet's pair cache grows its array and its hash tables at each new peak of overlapping
    // pairs, in the middle of a step, and never shrinks them. Made-up pairs, added and removed
    // before any body exists, take it to a match's peak (two castles in rubble) up front.
    constexpr int kPairs = 8192;
    std::vector<btBroadphaseProxy> proxies(kPairs + 1);
    for (size_t i = 0; i < proxies.size(); ++i) {
        proxies[i].m_collisionFilterGroup = -1;
        proxies[i].m_collisionFilterMask = -1;
        proxies[i].m_uniqueId = static_cast<int>(i) + 1;
    }
    btOverlappingPairCache* cache = broadphase.getOverlappingPairCache();
    for (int i = 1; i <= kPairs; ++i)
        cache->addOverlappingPair(&proxies[0], &proxies[static_cast<size_t>(i)]);
    for (int i = kPairs; i >= 1; --i)
        cache->removeOverlappingPair(&proxies[0], &proxies[static_cast<size_t>(i)], &dispatcher);
}

PhysicsWorld::Impl::~Impl() {
    for (auto& c : colliders) {
        if (c->object) world.removeCollisionObject(c->object.get());
        c->collider->world_ = nullptr;
        c->collider->state_ = nullptr;
    }
    for (auto& b : bodies) {
        if (b->inWorld) world.removeRigidBody(b->body.get());
        b->rb->world_ = nullptr;
        b->rb->state_ = nullptr;
    }
}

void PhysicsWorld::Impl::Step(float dt) {
    gDeactivationTime = settings.deactivationTime;  // another world may have set its own
    Sync(true);
    int awake = 0;
    bool lightAwake = false;
    for (auto& b : bodies) {
        // A body asleep since before the last step has neither moved nor changed speed since.
        bool wasActive = b->activeBeforeStep;
        b->activeBeforeStep = b->body->isActive();
        awake += b->activeBeforeStep;
        lightAwake |= b->activeBeforeStep && b->body->getUserIndex2() == kLightBody;
        if (!b->activeBeforeStep && !wasActive) continue;
        b->preTransform = b->body->getWorldTransform();
        b->preLinear = FromBt(b->body->getLinearVelocity());
        b->preAngular = FromBt(b->body->getAngularVelocity());
    }
    FindLightPartners(lightAwake);
    stepping = true;
    {
        // Apart from the layer's own work (sync, write back, gathering), so that the profile
        // tells what the library costs.
        ProfileScope simulation(ProfileSection::Simulation);
        world.stepSimulation(dt, 0, dt);
    }
    stepping = false;
    ++steps;
    WriteBack();
    if (awake == 0 && standalonesAwake == 0) {
        // Nothing was awake or a trigger: every pair is as it was, no callback is due.
        ForgetPairsOfRemoved();
        events.clear();
    } else {
        Gather();
        Diff();
    }
    // Delivery runs the game's callbacks: timed apart from the step so a slow handler shows
    // as its own line of the profile.
    ProfileScope delivery(ProfileSection::ContactDelivery);
    Deliver();
}

void PhysicsWorld::Impl::FindLightPartners(bool lightAwake) {
    // A lookup among a handful of proxies beats a tree walk; past this many, the tree's.
    constexpr size_t kMostPartners = 32;
    broadphase.lean = false;
    broadphase.lightMark = kLightBody;
    broadphase.partners.clear();
    if (!lightAwake) return;
    uint32_t meets = 0;
    for (int l = 0; l < 32; ++l)
        if (settings.light(l))
            for (int m = 0; m < 32; ++m)
                if (LayersCollide(l, m)) meets |= 1u << m;
    const btCollisionObjectArray& objects = world.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        const btCollisionObject* o = objects[i];
        const auto* actor = static_cast<const Actor*>(o->getUserPointer());
        // An object of no actor pairs with nothing (PairAllowed).
        if (!actor || !((meets >> LayerOf(actor)) & 1u) || !o->getBroadphaseHandle()) continue;
        if (broadphase.partners.size() == kMostPartners) {
            broadphase.partners.clear();
            return;
        }
        broadphase.partners.push_back(static_cast<const btDbvtProxy*>(o->getBroadphaseHandle()));
    }
    broadphase.lean = true;
}

// ---- PhysicsWorld ----

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>(this)) {
    // Pick up colliders and bodies that were enabled before this system existed.
    if (World* w = World::current()) {
        for (GameObject* go : w->objects()) {
            for (Rigidbody* rb : go->GetComponents<Rigidbody>())
                if (rb->enabledInWorld() && !rb->world_) Register(rb);
        }
        for (GameObject* go : w->objects()) {
            for (Collider* c : go->GetComponents<Collider>())
                if (c->enabledInWorld() && !c->world_) Register(c);
        }
    }
}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::FixedStep(float dt) {
    if (dt <= 0.f) return;
    impl_->Step(dt);
}

const PhysicsSettings& PhysicsWorld::settings() const {
    return impl_->settings;
}

void PhysicsWorld::SetSettings(const PhysicsSettings& s) {
    impl_->settings = s;
    impl_->ApplyWorldSettings();
    for (auto& b : impl_->bodies)
        impl_->SetLayerSettings(*b);
}

Vector3 PhysicsWorld::gravity() const {
    return impl_->gravity;
}

void PhysicsWorld::SetGravity(const Vector3& g) {
    impl_->gravity = g;
    impl_->world.setGravity(ToBt(g));
    for (auto& b : impl_->bodies)
        if (b->rb->useGravity() && !b->rb->isKinematic()) {
            b->body->setGravity(ToBt(g));
            b->body->activate(true);
        }
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::Warning("IgnoreLayerCollision: layer out of range 0-31 (" + std::to_string(a) + ", " +
                     std::to_string(b) + ")");
        return;
    }
    uint32_t* m = impl_->ignore;
    if (ignore) {
        m[a] |= 1u << b;
        m[b] |= 1u << a;
    } else {
        m[a] &= ~(1u << b);
        m[b] &= ~(1u << a);
    }
    impl_->matrixDirty = true;
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    return !impl_->LayersCollide(a, b);
}

bool PhysicsWorld::StartAfresh() {
    if (!impl_->bodies.empty() || !impl_->colliders.empty() || impl_->stepping) return false;
    auto fresh = std::make_unique<Impl>(this);
    fresh->settings = impl_->settings;
    std::copy(std::begin(impl_->ignore), std::end(impl_->ignore), std::begin(fresh->ignore));
    fresh->matrixDirty = true;
    fresh->gravity = impl_->gravity;
    fresh->world.setGravity(ToBt(fresh->gravity));
    fresh->ApplyWorldSettings();
    impl_ = std::move(fresh);
    return true;
}

void PhysicsWorld::SyncTransforms() {
    impl_->SyncForQuery();
}

int PhysicsWorld::bodyCount() const {
    return static_cast<int>(impl_->bodies.size());
}
int PhysicsWorld::colliderCount() const {
    return static_cast<int>(impl_->colliders.size());
}
int PhysicsWorld::awakeBodyCount() const {
    int n = 0;
    for (auto& b : impl_->bodies)
        if (!b->rb->isKinematic() && b->body->isActive()) ++n;
    return n;
}
uint64_t PhysicsWorld::stepCount() const {
    return impl_->steps;
}

void PhysicsWorld::Register(Rigidbody* rb) {
    if (rb->world_) return;
    impl_->AddBody(rb);
}

void PhysicsWorld::Unregister(Rigidbody* rb) {
    if (rb->world_ != this) return;
    impl_->RemoveBody(rb);
}

void PhysicsWorld::Register(Collider* c) {
    if (c->world_) return;
    impl_->AddCollider(c);
}

void PhysicsWorld::Unregister(Collider* c) {
    if (c->world_ != this) return;
    impl_->RemoveCollider(c);
}

void PhysicsWorld::BodySettingsChanged(Rigidbody* rb) {
    if (BodyState* b = Impl::Body(rb)) impl_->UpdateBody(*b);
}

void PhysicsWorld::ColliderChanged(Collider* c) {
    impl_->ColliderChanged(c);
}

Vector3 PhysicsWorld::BodyVelocity(const Rigidbody* rb, bool angular) const {
    BodyState* b = Impl::Body(rb);
    if (!b) return Vector3(0.f);
    return FromBt(angular ? b->body->getAngularVelocity() : b->body->getLinearVelocity());
}

void PhysicsWorld::SetBodyVelocity(Rigidbody* rb, const Vector3& v, bool angular) {
    BodyState* b = Impl::Body(rb);
    if (!b || rb->isKinematic()) return;
    if (angular)
        b->body->setAngularVelocity(ToBt(v));
    else
        b->body->setLinearVelocity(ToBt(v));
    b->body->activate(true);
}

void PhysicsWorld::AddBodyForce(Rigidbody* rb, const Vector3& v, ForceMode mode, bool torque) {
    BodyState* b = Impl::Body(rb);
    if (!b || rb->isKinematic()) return;
    btRigidBody* body = b->body.get();
    btVector3 f = ToBt(v);
    if (!torque) {
        switch (mode) {
            case ForceMode::Force:
                body->applyCentralForce(f);
                break;
            case ForceMode::Acceleration:
                body->applyCentralForce(f * rb->mass());
                break;
            case ForceMode::Impulse:
                body->applyCentralImpulse(f);
                break;
            case ForceMode::VelocityChange:
                body->setLinearVelocity(body->getLinearVelocity() + f * body->getLinearFactor());
                break;
        }
    } else {
        btMatrix3x3 inertia = body->getInvInertiaTensorWorld();
        bool invertible = std::abs(inertia.determinant()) > 1e-12f;
        switch (mode) {
            case ForceMode::Force:
                body->applyTorque(f);
                break;
            case ForceMode::Acceleration:
                if (invertible) body->applyTorque(inertia.inverse() * f);
                break;
            case ForceMode::Impulse:
                body->applyTorqueImpulse(f);
                break;
            case ForceMode::VelocityChange:
                body->setAngularVelocity(body->getAngularVelocity() + f * body->getAngularFactor());
                break;
        }
    }
    body->activate(true);
}

bool PhysicsWorld::BodySleeping(const Rigidbody* rb) const {
    BodyState* b = Impl::Body(rb);
    return b && b->body->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsWorld::SetBodySleeping(Rigidbody* rb, bool sleeping) {
    BodyState* b = Impl::Body(rb);
    if (!b) return;
    if (sleeping) {
        b->body->setLinearVelocity(btVector3(0, 0, 0));
        b->body->setAngularVelocity(btVector3(0, 0, 0));
        b->body->forceActivationState(ISLAND_SLEEPING);
    } else {
        b->body->activate(true);
    }
}

}  // namespace engine
