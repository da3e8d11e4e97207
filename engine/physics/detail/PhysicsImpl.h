// The private state of PhysicsWorld, shared by PhysicsWorld.cpp and the files of this
// folder. Not for use outside engine/physics.
#pragma once

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/base/BlockPool.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/DynamicsWorld.h"
#include "engine/physics/detail/LeanBroadphase.h"

namespace engine {

// Private to the physics layer; a namespace of its own keeps these names from meeting
// others of the engine (a second engine::X would be a silent clash at link time).
namespace physics_detail {

// A contact point counts as touching up to this separation (Bullet keeps points a little
// beyond the surface; resting contacts hover around zero).
inline constexpr float kTouchDistance = 0.01f;
// A collider without a body that has not moved for this many steps stops being tested
// against other sleeping things; its last contacts stay as they were.
inline constexpr int kStandaloneSleepSteps = 10;
// Bodies slower than these for the settings' deactivation time fall asleep (velocity exactly 0).
inline constexpr float kSleepLinear = 0.3f;
inline constexpr float kSleepAngular = 0.5f;
// Longest ray or sweep handed to the simulation (a field is tens of metres).
inline constexpr float kMaxQueryDistance = 1e4f;
// A kinematic body moved further than this in one step was put somewhere, not moved there.
inline constexpr float kTeleportDistance = 2.f;
// A change count no transform has had yet.
inline constexpr uint64_t kNeverSeen = ~uint64_t{0};

inline btVector3 ToBt(const Vector3& v) {
    return {v.x, v.y, v.z};
}
inline Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion FromBt(const btQuaternion& q) {
    return Quaternion(q.w(), q.x(), q.y(), q.z());
}
inline btTransform ToBt(const Vector3& p, const Quaternion& q) {
    return btTransform(ToBt(glm::normalize(q)), ToBt(p));
}

inline bool SamePose(const Vector3& p0, const Quaternion& q0, const Vector3& p1,
                     const Quaternion& q1) {
    return p0 == p1 && q0 == q1;
}

// Shape dimensions only (pose excluded): a change means the Bullet shape must be rebuilt.
inline bool SameDims(const ColliderShape& a, const ColliderShape& b) {
    return a.type == b.type && a.halfExtents == b.halfExtents && a.radius == b.radius &&
           a.halfSegment == b.halfSegment && a.axis == b.axis && a.scale == b.scale;
}

struct BodyState;

// The solver with its work lists sized for a match's peak, so that a collapse later in the
// match does not grow them in the middle of a step.
//
// Islands made only of light bodies (a destroyed castle's bricks on their way to the ground)
// are solved apart, with lightResidual as the solver's residual threshold: they may stop
// early, where the piles that still stand keep the world's threshold. Bullet batches small
// islands into one group before it calls solveGroup, so each group is split here by the
// bodies' islands; islands never share a contact, so the two halves solve independently.
struct PresizedSolver : btSequentialImpulseConstraintSolver {
    PresizedSolver() {
        m_tmpSolverBodyPool.reserve(2048);
        m_tmpSolverContactConstraintPool.reserve(2048);
        m_tmpSolverContactFrictionConstraintPool.reserve(4096);
        m_orderTmpConstraintPool.reserve(2048);
        m_orderFrictionConstraintPool.reserve(4096);
        heavyIsland_.reserve(4096);
        bodies_[0].reserve(2048);
        bodies_[1].reserve(2048);
        manifolds_[0].reserve(4096);
        manifolds_[1].reserve(4096);
    }

    float lightResidual = 0.f;

    btScalar solveGroup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                        int numManifolds, btTypedConstraint** constraints, int numConstraints,
                        const btContactSolverInfo& info, btIDebugDraw* debugDrawer,
                        btDispatcher* dispatcher) override {
        using Base = btSequentialImpulseConstraintSolver;
        // Joints (none in a match) would tie islands' bodies across the split: solved whole.
        if (lightResidual == info.m_leastSquaresResidualThreshold || numBodies == 0 ||
            numConstraints > 0)
            return Base::solveGroup(bodies, numBodies, manifolds, numManifolds, constraints,
                                    numConstraints, info, debugDrawer, dispatcher);
        // An island is light when every body in it is.
        heavyIsland_.assign(heavyIsland_.size(), 0);
        for (int i = 0; i < numBodies; ++i) {
            const int tag = bodies[i]->getIslandTag();
            if (tag < 0) continue;
            if (static_cast<size_t>(tag) >= heavyIsland_.size())
                heavyIsland_.resize(static_cast<size_t>(tag) + 1, 0);
            if (bodies[i]->getUserIndex2() != kLightBody) heavyIsland_[size_t(tag)] = 1;
        }
        auto light = [&](const btCollisionObject* o) {
            const int tag = o->getIslandTag();
            return tag >= 0 && static_cast<size_t>(tag) < heavyIsland_.size() &&
                   heavyIsland_[size_t(tag)] == 0;
        };
        for (auto& list : bodies_)
            list.clear();
        for (auto& list : manifolds_)
            list.clear();
        for (int i = 0; i < numBodies; ++i)
            bodies_[light(bodies[i]) ? 1 : 0].push_back(bodies[i]);
        for (int i = 0; i < numManifolds; ++i) {
            const btCollisionObject* a = manifolds[i]->getBody0();
            // A contact's island is its moving body's (the other may be the ground).
            const btCollisionObject* moving = a->getIslandTag() >= 0 ? a : manifolds[i]->getBody1();
            manifolds_[light(moving) ? 1 : 0].push_back(manifolds[i]);
        }
        if (!bodies_[0].empty())
            Base::solveGroup(bodies_[0].data(), int(bodies_[0].size()), manifolds_[0].data(),
                             int(manifolds_[0].size()), nullptr, 0, info, debugDrawer, dispatcher);
        if (!bodies_[1].empty()) {
            btContactSolverInfo lightInfo = info;
            lightInfo.m_leastSquaresResidualThreshold = lightResidual;
            Base::solveGroup(bodies_[1].data(), int(bodies_[1].size()), manifolds_[1].data(),
                             int(manifolds_[1].size()), nullptr, 0, lightInfo, debugDrawer,
                             dispatcher);
        }
        return 0.f;
    }

  private:
    std::vector<uint8_t> heavyIsland_;
    std::vector<btCollisionObject*> bodies_[2];
    std::vector<btPersistentManifold*> manifolds_[2];
};

// What a Bullet collision object stands for; stored in its user pointer.
struct Actor {
    enum class Kind { Body, Standalone } kind;
    explicit Actor(Kind k) : kind(k) {}
    // Which pairs it makes may have changed (kind, trigger, layer) since the last sync: its
    // entry in Impl::stale, where the next sync looks at its pairs once.
    int staleIndex = -1;
};

// One registered collider: either a child of its body's compound, or a collision object of its
// own (no body, a trigger, or a mesh) that follows its transform.
struct ColliderState : Actor {
    ColliderState() : Actor(Kind::Standalone) {}
    // From the pool: arrows and bricks register and leave all through a match.
    static void* operator new(size_t bytes) { return BlockPool::Allocate(bytes); }
    static void operator delete(void* p) noexcept { BlockPool::Free(p); }
    // What each sync reads comes first, so that it shares few cache lines.
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;  // the collider's, kept to spare lookups each step
    Transform* transform = nullptr;
    BodyState* owner = nullptr;  // body it moves with (compound member or attached trigger)
    std::unique_ptr<btCollisionObject> object;  // when standalone
    const Transform* parentSeen = nullptr;
    bool inCompound = false;
    bool trigger = false;
    bool placed = false;
    bool mesh = false;  // a MeshCollider's
    int layerSeen = 0;
    int stillSteps = 0;
    // The transform's change count when its pose was last looked at; kNeverSeen makes the
    // next sync look (after a rebuild, which may move the shape without moving the transform).
    uint64_t changeSeen = kNeverSeen;
    Vector3 scaleSeen{1.f};    // the transform's scale when the shape was built
    Vector3 localCenter{0.f};  // the collider's, when the shape was built
    Vector3 localPos{0.f};     // pose inside the compound
    Quaternion localRot{1, 0, 0, 0};
    Vector3 syncedPos{0.f};
    Quaternion syncedRot{1, 0, 0, 0};
    uint64_t regId = 0;
    ColliderShape dims;  // the shape the Bullet shape was built from
    uint64_t meshVersion = 0;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    std::vector<btScalar> meshVerts;
    std::vector<int> meshIndices;
};

struct BodyState : Actor {
    BodyState() : Actor(Kind::Body) {}
    static void* operator new(size_t bytes) { return BlockPool::Allocate(bytes); }
    static void operator delete(void* p) noexcept { BlockPool::Free(p); }
    Rigidbody* rb = nullptr;
    GameObject* gameObject = nullptr;  // the body's, kept to spare lookups each step
    Transform* transform = nullptr;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;  // null with no collider or a single one
    btEmptyShape empty;
    std::vector<ColliderState*, PoolAllocator<ColliderState*>> children;
    bool inWorld = false;
    bool wasKinematic = false;
    bool kindChanged = false;  // since the last sync
    bool activeBeforeStep = false;
    uint64_t changeSeen = kNeverSeen;  // the transform's change count at the last sync
    Vector3 syncedPos{0.f};
    Quaternion syncedRot{1, 0, 0, 0};
    Vector3 preLinear{0.f};
    Vector3 preAngular{0.f};
    btTransform preTransform = btTransform::getIdentity();  // the pose the step started from
    int layerSeen = 0;

    // What the body collides with: nothing, its one collider's shape, or the compound.
    btCollisionShape* Shape() {
        if (children.empty()) return &empty;
        return compound ? static_cast<btCollisionShape*>(compound.get())
                        : children.front()->shape.get();
    }
};

struct PairKey {
    uint64_t a, b;  // registration ids, a < b
    auto operator<=>(const PairKey&) const = default;
};

// A touching pair as gathered in one step: its colliders and up to four of its manifold
// points, read only when a callback needs them. Valid until the world changes.
struct GatheredPair {
    static constexpr int kMaxPoints = 4;
    bool trigger = false;
    ColliderState* a = nullptr;
    ColliderState* b = nullptr;
    const btManifoldPoint* points[kMaxPoints] = {};
    bool flipped[kMaxPoints] = {};  // the point's first body is b's
    int pointCount = 0;

    void AddPoint(const btManifoldPoint* p, bool flip) {
        if (pointCount == kMaxPoints) return;
        points[pointCount] = p;
        flipped[pointCount++] = flip;
    }
};

// The contact of a collision callback, copied out of the simulation (kept in place so that
// events allocate nothing once their buffer has grown).
struct EventContact {
    struct Point {
        Vector3 onA, onB, normalBtoA;
        float separation;
    };
    Vector3 relativeVelocity{0.f};  // of b minus a
    Point points[GatheredPair::kMaxPoints];
    int pointCount = 0;
};

// A pair touching after the last step. The states stay valid: pairs of a removed collider are
// dropped before the next comparison.
struct TouchingPair {
    PairKey key;
    bool trigger = false;
    ColliderState* a = nullptr;
    ColliderState* b = nullptr;
};

enum class EventType { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter, CollisionExit };

struct PendingEvent {
    EventType type;
    Ref<Collider> a, b;
    EventContact contact;
};

}  // namespace physics_detail

using namespace physics_detail;

struct PhysicsWorld::Impl {
    struct Filter : btOverlapFilterCallback {
        Impl* impl = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            return impl->PairAllowed(static_cast<btCollisionObject*>(p0->m_clientObject),
                                     static_cast<btCollisionObject*>(p1->m_clientObject));
        }
    };

    PhysicsWorld* owner;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    LeanBroadphase broadphase;
    PresizedSolver solver;
    DynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    Filter filter;
    PhysicsSettings settings;

    std::vector<std::unique_ptr<BodyState>> bodies;         // registration order
    std::vector<std::unique_ptr<ColliderState>> colliders;  // registration order
    // Contact buffers, kept between steps so that a steady step allocates nothing.
    std::vector<TouchingPair> touching;      // sorted by key; pairs touching after the last step
    std::vector<TouchingPair> nextTouching;  // scratch for the next `touching`
    std::vector<GatheredPair> gathered;      // this step's pairs
    std::vector<std::pair<PairKey, uint32_t>> gatheredOrder;  // sorted keys into `gathered`
    std::vector<PendingEvent> events;                         // this step's callbacks
    Collision collision;                                      // handed to collision callbacks
    std::vector<uint64_t> removedSinceStep;  // registration ids whose pairs must be forgotten
    std::vector<Collider*> collidersBelow;   // AddBody's scratch
    // Colliders and bodies whose pairs the next sync looks at (entries of removed ones are
    // null), and whether a body among them changed its kind.
    std::vector<Actor*> stale;
    bool staleKind = false;
    // OverlapSphere's scratch: the tree walk's stack, the broadphase's hits and the matches.
    btAlignedObjectArray<const btDbvtNode*> overlapStack;
    std::vector<btCollisionObject*> overlapHits;
    std::vector<ColliderState*> overlapFound;
    uint32_t ignore[32] = {};
    uint64_t nextReg = 1;
    uint64_t steps = 0;
    bool stepping = false;
    bool matrixDirty = false;
    int standalonesAwake = 0;  // colliders of their own awake or triggers, as of the last sync
    Vector3 gravity{0.f, -9.81f, 0.f};

    explicit Impl(PhysicsWorld* o);
    ~Impl();
    void PresizePairCache();

    // One fixed step: sync, simulate, write back, gather, deliver.
    void Step(float dt);

    // ---- lookup ----

    static BodyState* Body(const Rigidbody* rb) { return static_cast<BodyState*>(rb->state_); }
    static ColliderState* State(const Collider* c) {
        return static_cast<ColliderState*>(c->state_);
    }

    // The collider a contact or query result on `obj` refers to (`index`: compound child).
    static ColliderState* Resolve(const btCollisionObject* obj, int index) {
        auto* actor = static_cast<Actor*>(obj->getUserPointer());
        if (!actor) return nullptr;
        if (actor->kind == Actor::Kind::Standalone) return static_cast<ColliderState*>(actor);
        auto* b = static_cast<BodyState*>(actor);
        if (!b->compound) {
            if (b->children.size() != 1 || obj->getCollisionShape() != b->children[0]->shape.get())
                return nullptr;
            return b->children[0];
        }
        if (obj->getCollisionShape() != b->compound.get()) return nullptr;
        if (index < 0 || index >= b->compound->getNumChildShapes()) return nullptr;
        return static_cast<ColliderState*>(b->compound->getChildShape(index)->getUserPointer());
    }

    bool LayersCollide(int a, int b) const {
        if (a < 0 || a > 31 || b < 0 || b > 31) return true;
        return (ignore[a] & (1u << b)) == 0;
    }

    static bool IsDynamic(const BodyState* b) { return b && !b->rb->isKinematic(); }

    // ---- colliders: shapes, compounds, placement (Colliders.cpp) ----

    void BuildShape(ColliderState& s, const ColliderShape& d);
    static float MinHalfExtent(const ColliderState& c);
    void RebuildCompound(BodyState& b);
    static void LocalPose(const ColliderState& c, const BodyState& b, Vector3& pos,
                          Quaternion& rot);
    BodyState* WantedOwner(const ColliderState& c) const;
    void RemoveFromCompound(ColliderState& c);
    void RemoveStandalone(ColliderState& c);
    void AddStandalone(ColliderState& c);
    void Place(ColliderState& c);
    void AddCollider(Collider* col);
    void RemoveCollider(Collider* col);
    void ColliderChanged(Collider* col);
    void RebuildCollider(ColliderState& c, const ColliderShape& d);

    // ---- bodies (Bodies.cpp) ----

    // Every setting of the component into the Bullet body, the body (re-)entering the world:
    // for a new body or a new shape.
    void ApplyBody(BodyState& b);
    // The same in place, for settings alone (kind, mass, gravity, drag, constraints): a change
    // of kind leaves its pairs to the next sync.
    void UpdateBody(BodyState& b);
    // The settings themselves; `lin` and `ang` are the velocities to keep.
    void SetBodySettings(BodyState& b, btVector3& lin, btVector3& ang);
    // What follows from the body's layer: the lighter settings or the usual ones.
    void SetLayerSettings(BodyState& b);
    // The world-wide ones, into Bullet (its deactivation time is process-wide: set each step).
    void ApplyWorldSettings();
    void AddBody(Rigidbody* rb);
    void RemoveBody(Rigidbody* rb);

    // ---- transforms to simulation and back (Sync.cpp) ----

    // Leaves the pairs of `a` to the next sync (MarkStale), or forgets it (Unstale: it leaves).
    void MarkStale(Actor& a);
    void Unstale(Actor& a);
    // The pairs of every stale collider and body in one go: those that no longer meet are
    // dropped in one pass over the simulation's pairs, then each finds the ones it now makes.
    void ApplyStale();
    void Sync(bool countStill);
    // Before a step with light bodies awake: the proxies their layers may pair with, for the
    // broadphase's shortcut (none taken when they are more than a few).
    void FindLightPartners(bool lightAwake);
    void WriteBack();
    void SyncForQuery();

    // ---- pair rules, contacts and their callbacks (Contacts.cpp) ----

    static int LayerOf(const Actor* a);
    bool PairAllowed(const btCollisionObject* o0, const btCollisionObject* o1) const;
    static Vector3 PointVelocity(const ColliderState* c, const Vector3& p);
    // Whether the object (or the collider's object) neither moved nor was tested in the step.
    static bool AsleepThroughStep(const btCollisionObject* obj);
    static bool AsleepThroughStep(const ColliderState* c);
    // Whether the shapes' boxes overlapped where the step tested them (see Contacts.cpp).
    static bool BoundsMetInStep(const btCollisionObject* o0, const btCollisionObject* o1);
    void Gather();
    void FillContact(const GatheredPair& g, EventContact& out) const;
    void ForgetPairsOfRemoved();
    // Compares the gathered pairs with `touching` into `events`, then updates `touching`.
    void Diff();
    bool Live(const Ref<Collider>& r) const;
    void Deliver();

    // ---- queries (Queries.cpp) ----

    bool Accept(const ColliderState* c, int mask, QueryTriggerInteraction triggers) const;
};

}  // namespace engine
