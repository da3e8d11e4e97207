#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/base/Log.h"

namespace engine {

namespace {

// Solver iterations: 10 keeps a pile of loose bricks from creeping or jittering apart; below
// 8 tall stacks start to sink into each other, above 12 costs more than it settles.
constexpr int kSolverIterations = 10;
// A contact point counts as touching up to this separation (Bullet keeps points a little
// beyond the surface; resting contacts hover around zero).
constexpr float kTouchDistance = 0.01f;
// A collider without a body that has not moved for this many steps stops being tested
// against other sleeping things; its last contacts stay as they were.
constexpr int kStandaloneSleepSteps = 10;
// Bodies slower than these for gDeactivationTime seconds fall asleep (velocity exactly 0).
constexpr float kSleepLinear = 0.3f;
constexpr float kSleepAngular = 0.5f;
constexpr float kDeactivationTime = 1.f;
// Longest ray or sweep handed to the simulation (a field is tens of metres).
constexpr float kMaxQueryDistance = 1e4f;
// A kinematic body moved further than this in one step was put somewhere, not moved there.
constexpr float kTeleportDistance = 2.f;

btVector3 ToBt(const Vector3& v) {
    return {v.x, v.y, v.z};
}
Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion ToBt(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
Quaternion FromBt(const btQuaternion& q) {
    return Quaternion(q.w(), q.x(), q.y(), q.z());
}
btTransform ToBt(const Vector3& p, const Quaternion& q) {
    return btTransform(ToBt(glm::normalize(q)), ToBt(p));
}

bool SamePose(const Vector3& p0, const Quaternion& q0, const Vector3& p1, const Quaternion& q1) {
    return p0 == p1 && q0 == q1;
}

// Shape dimensions only (pose excluded): a change means the Bullet shape must be rebuilt.
bool SameDims(const ColliderShape& a, const ColliderShape& b) {
    return a.type == b.type && a.halfExtents == b.halfExtents && a.radius == b.radius &&
           a.halfSegment == b.halfSegment && a.axis == b.axis && a.scale == b.scale;
}

}  // namespace

struct BodyState;

// What a Bullet collision object stands for; stored in its user pointer.
struct Actor {
    enum class Kind { Body, Standalone } kind;
    explicit Actor(Kind k) : kind(k) {}
};

// One registered collider: either a child of its body's compound, or a collision object of its
// own (no body, a trigger, or a mesh) that follows its transform.
struct ColliderState : Actor {
    ColliderState() : Actor(Kind::Standalone) {}
    Collider* collider = nullptr;
    uint64_t regId = 0;
    ColliderShape dims;  // the shape the Bullet shape was built from
    uint64_t meshVersion = 0;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    std::vector<btScalar> meshVerts;
    std::vector<int> meshIndices;
    BodyState* owner = nullptr;  // body it moves with (compound member or attached trigger)
    bool inCompound = false;
    bool trigger = false;
    std::unique_ptr<btCollisionObject> object;  // when standalone
    const Transform* parentSeen = nullptr;
    Vector3 syncedPos{0.f};
    Quaternion syncedRot{1, 0, 0, 0};
    Vector3 localPos{0.f};  // pose inside the compound
    Quaternion localRot{1, 0, 0, 0};
    int layerSeen = 0;
    int stillSteps = 0;
    bool placed = false;
};

struct BodyState : Actor {
    BodyState() : Actor(Kind::Body) {}
    Rigidbody* rb = nullptr;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    btEmptyShape empty;
    std::vector<ColliderState*> children;
    bool inWorld = false;
    bool wasKinematic = false;
    bool activeBeforeStep = false;
    Vector3 syncedPos{0.f};
    Quaternion syncedRot{1, 0, 0, 0};
    Vector3 preLinear{0.f};
    Vector3 preAngular{0.f};
    int layerSeen = 0;
};

namespace {

struct PairKey {
    uint64_t a, b;  // registration ids, a < b
    auto operator<=>(const PairKey&) const = default;
};

struct PairContact {
    bool trigger = false;
    ColliderState* a = nullptr;
    ColliderState* b = nullptr;
    Vector3 relativeVelocity{0.f};  // of b minus a
    struct Point {
        Vector3 onA, onB, normalBtoA;
        float separation;
    };
    std::vector<Point> points;
};

enum class EventType { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter, CollisionExit };

struct PendingEvent {
    EventType type;
    Ref<Collider> a, b;
    PairContact contact;  // copies of the points and velocity; state pointers unused
};

}  // namespace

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
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    Filter filter;

    std::vector<std::unique_ptr<BodyState>> bodies;         // registration order
    std::vector<std::unique_ptr<ColliderState>> colliders;  // registration order
    std::unordered_map<uint64_t, ColliderState*> byReg;
    std::vector<std::pair<PairKey, bool>> touching;  // sorted; pairs touching after the last step
    std::vector<std::pair<PairKey, PairContact>> gathered;  // scratch, reused between steps
    uint32_t ignore[32] = {};
    uint64_t nextReg = 1;
    uint64_t steps = 0;
    bool stepping = false;
    bool matrixDirty = false;
    Vector3 gravity{0.f, -9.81f, 0.f};

    explicit Impl(PhysicsWorld* o) : owner(o) {
        filter.impl = this;
        world.getPairCache()->setOverlapFilterCallback(&filter);
        world.setGravity(ToBt(gravity));
        world.setForceUpdateAllAabbs(false);
        world.getSolverInfo().m_numIterations = kSolverIterations;
        gDeactivationTime = kDeactivationTime;
    }

    ~Impl() {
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
        if (!b->compound || obj->getCollisionShape() != b->compound.get()) return nullptr;
        if (index < 0 || index >= b->compound->getNumChildShapes()) return nullptr;
        return static_cast<ColliderState*>(b->compound->getChildShape(index)->getUserPointer());
    }

    static int LayerOf(const Actor* a) {
        if (a->kind == Actor::Kind::Body)
            return static_cast<const BodyState*>(a)->rb->gameObject().layer;
        return static_cast<const ColliderState*>(a)->collider->gameObject().layer;
    }

    bool LayersCollide(int a, int b) const {
        if (a < 0 || a > 31 || b < 0 || b > 31) return true;
        return (ignore[a] & (1u << b)) == 0;
    }

    static bool IsDynamic(const BodyState* b) { return b && !b->rb->isKinematic(); }

    bool PairAllowed(const btCollisionObject* o0, const btCollisionObject* o1) const {
        auto* a = static_cast<const Actor*>(o0->getUserPointer());
        auto* b = static_cast<const Actor*>(o1->getUserPointer());
        if (!a || !b) return false;
        const BodyState* ownerA = a->kind == Actor::Kind::Body
                                      ? static_cast<const BodyState*>(a)
                                      : static_cast<const ColliderState*>(a)->owner;
        const BodyState* ownerB = b->kind == Actor::Kind::Body
                                      ? static_cast<const BodyState*>(b)
                                      : static_cast<const ColliderState*>(b)->owner;
        if (ownerA && ownerA == ownerB) return false;
        if (a->kind == Actor::Kind::Body && static_cast<const BodyState*>(a)->children.empty())
            return false;
        if (b->kind == Actor::Kind::Body && static_cast<const BodyState*>(b)->children.empty())
            return false;
        if (a->kind == Actor::Kind::Standalone && b->kind == Actor::Kind::Standalone &&
            &static_cast<const ColliderState*>(a)->collider->gameObject() ==
                &static_cast<const ColliderState*>(b)->collider->gameObject())
            return false;
        if (!LayersCollide(LayerOf(a), LayerOf(b))) return false;
        bool trigA =
            a->kind == Actor::Kind::Standalone && static_cast<const ColliderState*>(a)->trigger;
        bool trigB =
            b->kind == Actor::Kind::Standalone && static_cast<const ColliderState*>(b)->trigger;
        if (trigA || trigB) return true;
        // Two solid colliders meet only when one of them is simulated.
        bool dynA = a->kind == Actor::Kind::Body && IsDynamic(static_cast<const BodyState*>(a));
        bool dynB = b->kind == Actor::Kind::Body && IsDynamic(static_cast<const BodyState*>(b));
        return dynA || dynB;
    }

    // ---- shapes ----

    void BuildShape(ColliderState& s, const ColliderShape& d) {
        s.meshArray.reset();
        std::unique_ptr<btCollisionShape> shape;
        switch (d.type) {
            case ColliderShape::Type::Box: {
                btVector3 half = ToBt(glm::max(d.halfExtents, Vector3(1e-3f)));
                auto box = std::make_unique<btBoxShape>(half);
                float minHalf = std::min(half.x(), std::min(half.y(), half.z()));
                box->setMargin(std::min(0.04f, minHalf * 0.5f));
                shape = std::move(box);
                break;
            }
            case ColliderShape::Type::Sphere:
                shape = std::make_unique<btSphereShape>(std::max(d.radius, 1e-3f));
                break;
            case ColliderShape::Type::Capsule: {
                float r = std::max(d.radius, 1e-3f), h = d.halfSegment * 2.f;
                if (d.axis == 0)
                    shape = std::make_unique<btCapsuleShapeX>(r, h);
                else if (d.axis == 2)
                    shape = std::make_unique<btCapsuleShapeZ>(r, h);
                else
                    shape = std::make_unique<btCapsuleShape>(r, h);
                break;
            }
            case ColliderShape::Type::Mesh: {
                auto* mc = static_cast<MeshCollider*>(s.collider);
                s.meshVerts.clear();
                for (const Vector3& v : mc->vertices())
                    s.meshVerts.insert(s.meshVerts.end(), {v.x, v.y, v.z});
                s.meshIndices.assign(mc->indices().begin(), mc->indices().end());
                s.meshVersion = mc->meshVersion();
                if (s.meshIndices.empty()) {
                    shape = std::make_unique<btEmptyShape>();
                    break;
                }
                s.meshArray = std::make_unique<btTriangleIndexVertexArray>(
                    static_cast<int>(s.meshIndices.size() / 3), s.meshIndices.data(),
                    3 * static_cast<int>(sizeof(int)), static_cast<int>(s.meshVerts.size() / 3),
                    s.meshVerts.data(), 3 * static_cast<int>(sizeof(btScalar)));
                auto mesh = std::make_unique<btBvhTriangleMeshShape>(s.meshArray.get(), true);
                mesh->setLocalScaling(ToBt(d.scale));
                shape = std::move(mesh);
                break;
            }
        }
        shape->setUserPointer(&s);
        s.shape = std::move(shape);
        s.dims = d;
    }

    // ---- bodies ----

    static float MinHalfExtent(const ColliderState& c) {
        const ColliderShape& d = c.dims;
        switch (d.type) {
            case ColliderShape::Type::Box:
                return std::min(d.halfExtents.x, std::min(d.halfExtents.y, d.halfExtents.z));
            case ColliderShape::Type::Sphere:
            case ColliderShape::Type::Capsule:
                return d.radius;
            default:
                return 1.f;
        }
    }

    // Pushes every setting of the component into its Bullet body (re-entering the world so
    // that the broadphase sees a changed kind or shape).
    void ApplyBody(BodyState& b) {
        Rigidbody* rb = b.rb;
        btRigidBody* body = b.body.get();
        btVector3 lin = body->getLinearVelocity(), ang = body->getAngularVelocity();
        if (b.inWorld) world.removeRigidBody(body);

        btCollisionShape* shape =
            b.children.empty() ? static_cast<btCollisionShape*>(&b.empty) : b.compound.get();
        body->setCollisionShape(shape);
        bool kinematic = rb->isKinematic();
        if (kinematic) {
            body->setMassProps(0.f, btVector3(0, 0, 0));
            body->setCollisionFlags(
                (body->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                btCollisionObject::CF_KINEMATIC_OBJECT);
        } else {
            btVector3 inertia(0, 0, 0);
            if (b.children.empty())
                inertia = btVector3(1, 1, 1) * (0.1f * rb->mass());
            else
                shape->calculateLocalInertia(rb->mass(), inertia);
            body->setCollisionFlags(
                body->getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT));
            body->setMassProps(rb->mass(), inertia);
        }
        body->updateInertiaTensor();
        body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(rb->useGravity() && !kinematic ? ToBt(gravity) : btVector3(0, 0, 0));
        body->setDamping(1.f - std::exp(-rb->drag()), 1.f - std::exp(-rb->angularDrag()));
        int c = rb->constraints();
        body->setLinearFactor(btVector3(c & kFreezePositionX ? 0.f : 1.f,
                                        c & kFreezePositionY ? 0.f : 1.f,
                                        c & kFreezePositionZ ? 0.f : 1.f));
        body->setAngularFactor(btVector3(c & kFreezeRotationX ? 0.f : 1.f,
                                         c & kFreezeRotationY ? 0.f : 1.f,
                                         c & kFreezeRotationZ ? 0.f : 1.f));
        body->setSleepingThresholds(kSleepLinear, kSleepAngular);
        // Continuous detection only for bodies that move more than their own thickness in a
        // step: cheap for slow bricks, no tunnelling for fast small ones.
        float thin = 1e9f;
        float friction = 0.f, bounce = 0.f;
        for (ColliderState* ch : b.children) {
            thin = std::min(thin, MinHalfExtent(*ch));
            friction += ch->collider->friction();
            bounce = std::max(bounce, ch->collider->bounciness());
        }
        if (!b.children.empty()) {
            body->setCcdMotionThreshold(thin);
            body->setCcdSweptSphereRadius(thin * 0.8f);
            body->setFriction(friction / static_cast<float>(b.children.size()));
            body->setRestitution(bounce);
        }
        if (kinematic != b.wasKinematic) {
            // Kinematic and dynamic switch in place: same pose, starting at rest.
            lin = ang = btVector3(0, 0, 0);
            body->setInterpolationWorldTransform(body->getWorldTransform());
            b.wasKinematic = kinematic;
        }
        world.addRigidBody(body, 1, -1);
        b.inWorld = true;
        if (!kinematic) {
            body->setLinearVelocity(lin);
            body->setAngularVelocity(ang);
        } else {
            body->setLinearVelocity(btVector3(0, 0, 0));
            body->setAngularVelocity(btVector3(0, 0, 0));
        }
        body->setInterpolationLinearVelocity(body->getLinearVelocity());
        body->setInterpolationAngularVelocity(body->getAngularVelocity());
        body->activate(true);
    }

    void RebuildCompound(BodyState& b) {
        auto compound =
            std::make_unique<btCompoundShape>(true, static_cast<int>(b.children.size()));
        for (ColliderState* c : b.children)
            compound->addChildShape(ToBt(c->localPos, c->localRot), c->shape.get());
        if (b.inWorld) {
            world.removeRigidBody(b.body.get());
            b.inWorld = false;
        }
        b.body->setCollisionShape(&b.empty);
        b.compound = std::move(compound);
        ApplyBody(b);
    }

    // Pose of collider `c` in the frame of its body (position and rotation, no scale). Built
    // from local values only, so it is bit-identical from step to step while nothing moves.
    static void LocalPose(const ColliderState& c, const BodyState& b, Vector3& pos,
                          Quaternion& rot) {
        const Transform* bodyT = &b.rb->transform();
        const Transform* t = &c.collider->transform();
        Vector3 p = c.collider->localCenter();
        Quaternion q{1, 0, 0, 0};
        for (; t && t != bodyT; t = t->parent()) {
            p = t->localPosition() + t->localRotation() * (t->localScale() * p);
            q = t->localRotation() * q;
        }
        pos = bodyT->lossyScale() * p;
        rot = q;
    }

    // ---- placement ----

    BodyState* WantedOwner(const ColliderState& c) const {
        Rigidbody* rb = c.collider->attachedRigidbody();
        if (!rb || rb->world_ != owner || !rb->state_) return nullptr;
        return Body(rb);
    }

    void RemoveFromCompound(ColliderState& c) {
        if (!c.inCompound) return;
        BodyState* b = c.owner;
        std::erase(b->children, &c);
        c.inCompound = false;
        RebuildCompound(*b);
    }

    void RemoveStandalone(ColliderState& c) {
        if (!c.object) return;
        world.removeCollisionObject(c.object.get());
        c.object.reset();
    }

    void AddStandalone(ColliderState& c) {
        auto obj = std::make_unique<btCollisionObject>();
        obj->setCollisionShape(c.shape.get());
        obj->setUserPointer(static_cast<Actor*>(&c));
        int flags = btCollisionObject::CF_KINEMATIC_OBJECT;
        if (c.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        obj->setCollisionFlags(flags);
        obj->setFriction(c.collider->friction());
        obj->setRestitution(c.collider->bounciness());
        ColliderShape s = c.collider->WorldShape();
        c.syncedPos = s.center;
        c.syncedRot = s.rotation;
        obj->setWorldTransform(ToBt(s.center, s.rotation));
        c.object = std::move(obj);
        world.addCollisionObject(c.object.get(), 1, -1);
        c.object->forceActivationState(ACTIVE_TAG);
        c.stillSteps = 0;
    }

    // Puts a collider where it belongs now: in its body's compound, or on its own.
    void Place(ColliderState& c) {
        BodyState* want = c.collider->isTrigger() || c.dims.type == ColliderShape::Type::Mesh
                              ? nullptr
                              : WantedOwner(c);
        BodyState* ownerNow = c.dims.type == ColliderShape::Type::Mesh ? nullptr : WantedOwner(c);
        bool trigger = c.collider->isTrigger();
        bool compoundNow = c.inCompound;
        bool wantCompound = want != nullptr;
        if (c.placed && compoundNow == wantCompound && c.trigger == trigger && c.owner == ownerNow)
            return;
        c.placed = true;
        RemoveFromCompound(c);
        RemoveStandalone(c);
        c.trigger = trigger;
        c.owner = ownerNow;
        if (wantCompound) {
            LocalPose(c, *want, c.localPos, c.localRot);
            want->children.push_back(&c);
            // Keep the compound in registration order so child indices are stable.
            std::sort(want->children.begin(), want->children.end(),
                      [](ColliderState* x, ColliderState* y) { return x->regId < y->regId; });
            c.inCompound = true;
            RebuildCompound(*want);
        } else {
            AddStandalone(c);
        }
    }

    // ---- registration ----

    void AddBody(Rigidbody* rb) {
        auto b = std::make_unique<BodyState>();
        b->rb = rb;
        btRigidBody::btRigidBodyConstructionInfo info(rb->mass(), nullptr, &b->empty);
        b->body = std::make_unique<btRigidBody>(info);
        b->body->setUserPointer(static_cast<Actor*>(b.get()));
        Transform& t = rb->transform();
        b->syncedPos = t.position();
        b->syncedRot = t.rotation();
        b->body->setWorldTransform(ToBt(b->syncedPos, b->syncedRot));
        b->body->setInterpolationWorldTransform(b->body->getWorldTransform());
        b->wasKinematic = rb->isKinematic();
        b->layerSeen = rb->gameObject().layer;
        rb->world_ = owner;
        rb->state_ = b.get();
        BodyState* raw = b.get();
        bodies.push_back(std::move(b));
        ApplyBody(*raw);
        if (!rb->isKinematic()) {
            raw->body->setLinearVelocity(ToBt(rb->velocity_));
            raw->body->setAngularVelocity(ToBt(rb->angularVelocity_));
        }
        // Colliders below the new body join it.
        for (Collider* col : rb->gameObject().GetComponentsInChildren<Collider>(true))
            if (ColliderState* cs = State(col); cs && col->world_ == owner) Place(*cs);
    }

    void RemoveBody(Rigidbody* rb) {
        BodyState* b = Body(rb);
        if (!b) return;
        rb->velocity_ = FromBt(b->body->getLinearVelocity());
        rb->angularVelocity_ = FromBt(b->body->getAngularVelocity());
        if (b->inWorld) world.removeRigidBody(b->body.get());
        b->inWorld = false;
        rb->world_ = nullptr;
        rb->state_ = nullptr;
        // Its colliders stand on their own (or join a body further up) from now on.
        std::vector<ColliderState*> orphans;
        for (auto& c : colliders)
            if (c->owner == b) orphans.push_back(c.get());
        for (ColliderState* c : orphans) {
            c->inCompound = false;
            c->owner = nullptr;
        }
        b->children.clear();
        std::erase_if(bodies, [b](const std::unique_ptr<BodyState>& x) { return x.get() == b; });
        for (ColliderState* c : orphans)
            Place(*c);
    }

    void AddCollider(Collider* col) {
        auto c = std::make_unique<ColliderState>();
        c->collider = col;
        c->regId = nextReg++;
        c->layerSeen = col->gameObject().layer;
        c->parentSeen = col->transform().parent();
        c->trigger = col->isTrigger();
        BuildShape(*c, col->WorldShape());
        col->world_ = owner;
        col->state_ = c.get();
        ColliderState* raw = c.get();
        byReg[raw->regId] = raw;
        colliders.push_back(std::move(c));
        Place(*raw);
    }

    void RemoveCollider(Collider* col) {
        ColliderState* c = State(col);
        if (!c) return;
        RemoveStandalone(*c);
        RemoveFromCompound(*c);
        byReg.erase(c->regId);
        col->world_ = nullptr;
        col->state_ = nullptr;
        std::erase_if(colliders,
                      [c](const std::unique_ptr<ColliderState>& x) { return x.get() == c; });
    }

    void ColliderChanged(Collider* col) {
        ColliderState* c = State(col);
        if (!c) return;
        RebuildCollider(*c, col->WorldShape());
    }

    void RebuildCollider(ColliderState& c, const ColliderShape& d) {
        BodyState* b = c.inCompound ? c.owner : nullptr;
        if (b) {
            // Take the body out before its old child shape goes away.
            std::erase(b->children, &c);
            c.inCompound = false;
            if (b->inWorld) world.removeRigidBody(b->body.get());
            b->inWorld = false;
            b->body->setCollisionShape(&b->empty);
            b->compound.reset();
        }
        RemoveStandalone(c);
        BuildShape(c, d);
        c.placed = false;
        Place(c);
        if (b && !(c.inCompound && c.owner == b)) RebuildCompound(*b);
    }

    // ---- sync ----

    void Refresh(btCollisionObject* obj) {
        world.refreshBroadphaseProxy(obj);
        obj->activate(true);
    }

    // Transforms -> simulation: poses, scales, parents, layers.
    void Sync(bool countStill) {
        if (matrixDirty) {
            for (auto& b : bodies)
                if (b->inWorld) Refresh(b->body.get());
            for (auto& c : colliders)
                if (c->object) {
                    Refresh(c->object.get());
                    c->stillSteps = 0;
                }
            matrixDirty = false;
        }
        for (size_t i = 0; i < colliders.size(); ++i) {
            ColliderState& c = *colliders[i];
            const Transform* parent = c.collider->transform().parent();
            if (parent != c.parentSeen) {
                c.parentSeen = parent;
                Place(c);
            }
            ColliderShape s = c.collider->WorldShape();
            bool meshChanged =
                s.type == ColliderShape::Type::Mesh &&
                static_cast<MeshCollider*>(c.collider)->meshVersion() != c.meshVersion;
            if (!SameDims(s, c.dims) || meshChanged) RebuildCollider(c, s);
            int layer = c.collider->gameObject().layer;
            if (c.object) {
                if (!SamePose(s.center, s.rotation, c.syncedPos, c.syncedRot)) {
                    c.syncedPos = s.center;
                    c.syncedRot = s.rotation;
                    c.object->setWorldTransform(ToBt(s.center, s.rotation));
                    world.updateSingleAabb(c.object.get());
                    c.object->forceActivationState(ACTIVE_TAG);
                    c.stillSteps = 0;
                } else if (countStill && c.stillSteps <= kStandaloneSleepSteps &&
                           ++c.stillSteps == kStandaloneSleepSteps) {
                    c.object->forceActivationState(ISLAND_SLEEPING);
                }
                if (layer != c.layerSeen) {
                    Refresh(c.object.get());
                    c.object->forceActivationState(ACTIVE_TAG);
                    c.stillSteps = 0;
                }
            } else if (c.inCompound) {
                Vector3 lp;
                Quaternion lq;
                LocalPose(c, *c.owner, lp, lq);
                if (lp != c.localPos || lq != c.localRot) {
                    c.localPos = lp;
                    c.localRot = lq;
                    btCompoundShape* comp = c.owner->compound.get();
                    for (int k = 0; k < comp->getNumChildShapes(); ++k)
                        if (comp->getChildShape(k) == c.shape.get())
                            comp->updateChildTransform(k, ToBt(lp, lq));
                    c.owner->body->activate(true);
                }
                if (layer != c.layerSeen && c.owner->inWorld) Refresh(c.owner->body.get());
            }
            c.layerSeen = layer;
        }
        for (auto& bp : bodies) {
            BodyState& b = *bp;
            Transform& t = b.rb->transform();
            Vector3 p = t.position();
            Quaternion q = t.rotation();
            if (!SamePose(p, q, b.syncedPos, b.syncedRot)) {
                b.syncedPos = p;
                b.syncedRot = q;
                btTransform bt = ToBt(p, q);
                float jump = glm::length(p - FromBt(b.body->getWorldTransform().getOrigin()));
                b.body->setWorldTransform(bt);
                // A dynamic body moved by code is teleported. A kinematic one gets the velocity
                // of its move from the step (it pushes what it walks into), unless it jumped
                // too far for a move (a reset), which is a teleport too.
                if (!b.rb->isKinematic() || jump > kTeleportDistance)
                    b.body->setInterpolationWorldTransform(bt);
                if (b.inWorld) world.updateSingleAabb(b.body.get());
                b.body->activate(true);
            }
            int layer = b.rb->gameObject().layer;
            if (layer != b.layerSeen) {
                b.layerSeen = layer;
                if (b.inWorld) Refresh(b.body.get());
            }
        }
    }

    void WriteBack() {
        for (auto& bp : bodies) {
            BodyState& b = *bp;
            if (b.rb->isKinematic()) continue;
            if (!b.activeBeforeStep && !b.body->isActive()) continue;
            const btTransform& bt = b.body->getWorldTransform();
            Transform& t = b.rb->transform();
            t.SetPositionAndRotation(FromBt(bt.getOrigin()), FromBt(bt.getRotation()));
            b.syncedPos = t.position();
            b.syncedRot = t.rotation();
        }
    }

    // ---- contacts ----

    static Vector3 PointVelocity(const ColliderState* c, const Vector3& p) {
        if (!c->inCompound) return Vector3(0.f);
        const BodyState* b = c->owner;
        Vector3 lin = b->preLinear, ang = b->preAngular;
        if (b->rb->isKinematic()) {
            lin = FromBt(b->body->getLinearVelocity());
            ang = FromBt(b->body->getAngularVelocity());
        }
        return lin + glm::cross(ang, p - FromBt(b->body->getWorldTransform().getOrigin()));
    }

    // Every touching collider pair of the step, sorted by key, one entry per pair.
    std::vector<std::pair<PairKey, PairContact>>& Gather() {
        auto& out = gathered;
        out.clear();
        int n = dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            int pts = m->getNumContacts();
            for (int j = 0; j < pts; ++j) {
                const btManifoldPoint& pt = m->getContactPoint(j);
                if (pt.getDistance() > kTouchDistance) continue;
                ColliderState* ca = Resolve(m->getBody0(), pt.m_index0);
                ColliderState* cb = Resolve(m->getBody1(), pt.m_index1);
                if (!ca || !cb || ca == cb) continue;
                if (!LayersCollide(ca->collider->gameObject().layer,
                                   cb->collider->gameObject().layer))
                    continue;
                bool trigger = ca->trigger || cb->trigger;
                if (!trigger && !IsDynamic(ca->inCompound ? ca->owner : nullptr) &&
                    !IsDynamic(cb->inCompound ? cb->owner : nullptr))
                    continue;
                Vector3 onA = FromBt(pt.getPositionWorldOnA()),
                        onB = FromBt(pt.getPositionWorldOnB());
                Vector3 normal = FromBt(pt.m_normalWorldOnB);
                if (ca->regId > cb->regId) {
                    std::swap(ca, cb);
                    std::swap(onA, onB);
                    normal = -normal;
                }
                PairKey key{ca->regId, cb->regId};
                // Points of one pair come together (one manifold per child pair), so merging
                // with the last entry catches most repeats; the sort below merges the rest.
                if (out.empty() || !(out.back().first == key)) {
                    PairContact pc;
                    pc.trigger = trigger;
                    pc.a = ca;
                    pc.b = cb;
                    if (!trigger)
                        pc.relativeVelocity = PointVelocity(cb, onB) - PointVelocity(ca, onA);
                    out.emplace_back(key, std::move(pc));
                }
                PairContact& pc = out.back().second;
                if (!trigger && pc.points.size() < 4)
                    pc.points.push_back({onA, onB, normal, pt.getDistance()});
            }
        }
        std::stable_sort(out.begin(), out.end(),
                         [](const auto& x, const auto& y) { return x.first < y.first; });
        // Merge repeats (a compound pair seen through several manifolds), keeping the first.
        size_t w = 0;
        for (size_t r = 0; r < out.size(); ++r) {
            if (w > 0 && out[w - 1].first == out[r].first) {
                auto& dst = out[w - 1].second.points;
                for (auto& p : out[r].second.points)
                    if (dst.size() < 4) dst.push_back(p);
                continue;
            }
            if (w != r) out[w] = std::move(out[r]);
            ++w;
        }
        out.resize(w);
        return out;
    }

    std::vector<PendingEvent> Diff(std::vector<std::pair<PairKey, PairContact>>& current) {
        std::vector<PendingEvent> events;
        auto make = [](EventType t, Collider* a, Collider* b) {
            PendingEvent e{t, Ref<Collider>(a), Ref<Collider>(b), {}};
            return e;
        };
        auto exitOf = [&](const PairKey& k, bool trigger) {
            auto ia = byReg.find(k.a), ib = byReg.find(k.b);
            if (ia == byReg.end() || ib == byReg.end()) return;  // gone: no exit
            events.push_back(make(trigger ? EventType::TriggerExit : EventType::CollisionExit,
                                  ia->second->collider, ib->second->collider));
        };
        auto prev = touching.begin();
        auto cur = current.begin();
        while (prev != touching.end() || cur != current.end()) {
            bool takePrev =
                cur == current.end() || (prev != touching.end() && prev->first < cur->first);
            bool takeCur =
                prev == touching.end() || (cur != current.end() && cur->first < prev->first);
            if (takePrev) {
                exitOf(prev->first, prev->second);
                ++prev;
                continue;
            }
            PairContact& pc = cur->second;
            bool wasTouching = !takeCur;
            if (wasTouching && prev->second != pc.trigger) {
                exitOf(prev->first, prev->second);  // a trigger turned solid or back
                wasTouching = false;
            }
            EventType t = pc.trigger
                              ? (wasTouching ? EventType::TriggerStay : EventType::TriggerEnter)
                              : EventType::CollisionEnter;
            if (pc.trigger || !wasTouching) {
                PendingEvent e = make(t, pc.a->collider, pc.b->collider);
                e.contact.relativeVelocity = pc.relativeVelocity;
                e.contact.points = pc.points;
                events.push_back(std::move(e));
            }
            if (!takeCur) ++prev;
            ++cur;
        }
        touching.clear();
        for (auto& [k, pc] : current)
            touching.emplace_back(k, pc.trigger);
        return events;
    }

    bool Live(const Ref<Collider>& r) const {
        Collider* c = r.get();
        return c && c->world_ == owner && c->enabled() && c->gameObject().activeInHierarchy();
    }

    void Deliver(std::vector<PendingEvent>& events) {
        for (PendingEvent& e : events) {
            for (int side = 0; side < 2; ++side) {
                const Ref<Collider>& self = side == 0 ? e.a : e.b;
                const Ref<Collider>& other = side == 0 ? e.b : e.a;
                if (!Live(self) || !Live(other)) break;
                Collision col;
                bool isCollision =
                    e.type == EventType::CollisionEnter || e.type == EventType::CollisionExit;
                if (isCollision) {
                    Collider* o = other.get();
                    col.collider = o;
                    col.rigidbody = o->attachedRigidbody();
                    col.gameObject = &o->gameObject();
                    col.transform = &o->transform();
                    col.relativeVelocity =
                        side == 0 ? e.contact.relativeVelocity : -e.contact.relativeVelocity;
                    for (auto& p : e.contact.points)
                        col.contacts.push_back({side == 0 ? p.onB : p.onA,
                                                side == 0 ? p.normalBtoA : -p.normalBtoA,
                                                p.separation, self.get(), o});
                }
                GameObject* targets[2] = {&self->gameObject(), nullptr};
                if (Rigidbody* rb = self->attachedRigidbody();
                    rb && &rb->gameObject() != targets[0])
                    targets[1] = &rb->gameObject();
                bool stop = false;
                for (GameObject* go : targets) {
                    if (!go || stop) continue;
                    Ref<GameObject> goRef(go);
                    for (size_t k = 0; !stop && goRef && k < go->components().size(); ++k) {
                        Component* comp = go->components()[k].get();
                        if (!comp->awoken() || !go->activeInHierarchy()) continue;
                        switch (e.type) {
                            case EventType::TriggerEnter:
                                comp->OnTriggerEnter(*other.get());
                                break;
                            case EventType::TriggerStay:
                                comp->OnTriggerStay(*other.get());
                                break;
                            case EventType::TriggerExit:
                                comp->OnTriggerExit(*other.get());
                                break;
                            case EventType::CollisionEnter:
                                comp->OnCollisionEnter(col);
                                break;
                            case EventType::CollisionExit:
                                comp->OnCollisionExit(col);
                                break;
                        }
                        if (!Live(self) || !Live(other)) stop = true;
                    }
                }
                if (stop) break;
            }
        }
    }

    void Step(float dt) {
        Sync(true);
        for (auto& b : bodies) {
            b->activeBeforeStep = b->body->isActive();
            b->preLinear = FromBt(b->body->getLinearVelocity());
            b->preAngular = FromBt(b->body->getAngularVelocity());
        }
        stepping = true;
        world.stepSimulation(dt, 0, dt);
        stepping = false;
        ++steps;
        WriteBack();
        auto& current = Gather();
        auto events = Diff(current);
        Deliver(events);
    }

    void SyncForQuery() {
        Sync(false);
        world.updateAabbs();
    }

    bool Accept(const ColliderState* c, int mask, QueryTriggerInteraction triggers) const {
        if (!c) return false;
        int layer = c->collider->gameObject().layer;
        if (layer < 0 || layer > 31 || !(mask & (1 << layer))) return false;
        if (c->trigger && triggers == QueryTriggerInteraction::Ignore) return false;
        return true;
    }
};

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

void PhysicsWorld::SyncTransforms() {
    impl_->SyncForQuery();
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& centre, float radius,
                                                   int layerMask,
                                                   QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    if (!(radius >= 0.f)) return out;
    impl_->SyncForQuery();
    struct Cb : btBroadphaseAabbCallback {
        std::vector<btCollisionObject*> hits;
        bool process(const btBroadphaseProxy* proxy) override {
            hits.push_back(static_cast<btCollisionObject*>(proxy->m_clientObject));
            return true;
        }
    } cb;
    btVector3 r(radius, radius, radius);
    impl_->broadphase.aabbTest(ToBt(centre) - r, ToBt(centre) + r, cb);
    std::vector<ColliderState*> found;
    auto test = [&](ColliderState* c) {
        if (!impl_->Accept(c, layerMask, triggers)) return;
        Vector3 q = c->collider->ClosestPoint(centre);
        if (glm::length(q - centre) <= radius) found.push_back(c);
    };
    for (btCollisionObject* obj : cb.hits) {
        auto* actor = static_cast<Actor*>(obj->getUserPointer());
        if (!actor) continue;
        if (actor->kind == Actor::Kind::Standalone)
            test(static_cast<ColliderState*>(actor));
        else
            for (ColliderState* c : static_cast<BodyState*>(actor)->children)
                test(c);
    }
    std::sort(found.begin(), found.end(),
              [](ColliderState* a, ColliderState* b) { return a->regId < b->regId; });
    for (ColliderState* c : found)
        out.push_back(c->collider);
    return out;
}

namespace {

bool CoarseAccept(const btBroadphaseProxy* proxy) {
    auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    auto* actor = static_cast<const Actor*>(obj->getUserPointer());
    if (!actor) return false;
    if (actor->kind == Actor::Kind::Body)
        return !static_cast<const BodyState*>(actor)->children.empty();
    return true;
}

void FillHit(RaycastHit* hit, ColliderState* c, const btVector3& point, const btVector3& normal,
             float distance) {
    if (!hit) return;
    hit->point = FromBt(point);
    Vector3 n = FromBt(normal);
    float len = glm::length(n);
    hit->normal = len > 1e-6f ? n / len : Vector3(0.f);
    hit->distance = distance;
    hit->collider = c->collider;
    hit->rigidbody = c->collider->attachedRigidbody();
}

}  // namespace

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit,
                           float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    float len = glm::length(direction);
    if (len < 1e-9f || !(maxDistance > 0.f)) return false;
    impl_->SyncForQuery();
    float dist = std::min(maxDistance, kMaxQueryDistance);
    Vector3 dir = direction / len;
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * dist);
    struct Cb : btCollisionWorld::ClosestRayResultCallback {
        Cb(const btVector3& f, const btVector3& t) : ClosestRayResultCallback(f, t) {}
        Impl* impl = nullptr;
        int mask = 0;
        QueryTriggerInteraction triggers{};
        ColliderState* found = nullptr;
        bool needsCollision(btBroadphaseProxy* proxy) const override { return CoarseAccept(proxy); }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
            int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            ColliderState* c = Impl::Resolve(r.m_collisionObject, index);
            if (!impl->Accept(c, mask, triggers)) return m_closestHitFraction;
            found = c;
            return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
        }
    } cb(from, to);
    cb.impl = impl_.get();
    cb.mask = layerMask;
    cb.triggers = triggers;
    impl_->world.rayTest(from, to, cb);
    if (!cb.found) return false;
    FillHit(hit, cb.found, cb.m_hitPointWorld, cb.m_hitNormalWorld, cb.m_closestHitFraction * dist);
    return true;
}

bool PhysicsWorld::SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                              RaycastHit* hit, float maxDistance, int layerMask,
                              QueryTriggerInteraction triggers) {
    float len = glm::length(direction);
    if (len < 1e-9f || !(maxDistance > 0.f) || !(radius > 0.f)) return false;
    impl_->SyncForQuery();
    float dist = std::min(maxDistance, kMaxQueryDistance);
    Vector3 dir = direction / len;
    btSphereShape sphere(radius);
    btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * dist));
    struct Cb : btCollisionWorld::ClosestConvexResultCallback {
        Cb(const btVector3& f, const btVector3& t) : ClosestConvexResultCallback(f, t) {}
        Impl* impl = nullptr;
        int mask = 0;
        QueryTriggerInteraction triggers{};
        Vector3 origin{0.f};
        float radius = 0.f;
        ColliderState* found = nullptr;
        bool needsCollision(btBroadphaseProxy* proxy) const override { return CoarseAccept(proxy); }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r,
                                 bool normalInWorld) override {
            int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            ColliderState* c = Impl::Resolve(r.m_hitCollisionObject, index);
            if (!impl->Accept(c, mask, triggers)) return m_closestHitFraction;
            // Already inside at the start: not a hit of the sweep.
            if (glm::length(c->collider->ClosestPoint(origin) - origin) < radius)
                return m_closestHitFraction;
            found = c;
            return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
        }
    } cb(from.getOrigin(), to.getOrigin());
    cb.impl = impl_.get();
    cb.mask = layerMask;
    cb.triggers = triggers;
    cb.origin = origin;
    cb.radius = radius;
    impl_->world.convexSweepTest(&sphere, from, to, cb);
    if (!cb.found) return false;
    FillHit(hit, cb.found, cb.m_hitPointWorld, cb.m_hitNormalWorld, cb.m_closestHitFraction * dist);
    return true;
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
    if (BodyState* b = Impl::Body(rb)) {
        impl_->ApplyBody(*b);
        // Kind changes alter which pairs meet: attached triggers re-check their pairs too.
        for (auto& c : impl_->colliders)
            if (c->owner == b && c->object) impl_->Refresh(c->object.get());
    }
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

// ---- Physics (static access) ----

namespace {
PhysicsWorld* Current() {
    World* w = World::current();
    return w ? w->GetSystem<PhysicsWorld>() : nullptr;
}
}  // namespace

Vector3 Physics::gravity() {
    PhysicsWorld* pw = Current();
    return pw ? pw->gravity() : Vector3(0.f, -9.81f, 0.f);
}

void Physics::SetGravity(const Vector3& g) {
    if (PhysicsWorld* pw = Current()) pw->SetGravity(g);
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (PhysicsWorld* pw = Current()) pw->IgnoreLayerCollision(a, b, ignore);
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    PhysicsWorld* pw = Current();
    return pw ? pw->GetIgnoreLayerCollision(a, b) : false;
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& centre, float radius, int mask,
                                              QueryTriggerInteraction triggers) {
    PhysicsWorld* pw = Current();
    return pw ? pw->OverlapSphere(centre, radius, mask, triggers) : std::vector<Collider*>{};
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance, int mask, QueryTriggerInteraction triggers) {
    PhysicsWorld* pw = Current();
    return pw && pw->Raycast(origin, direction, &hit, maxDistance, mask, triggers);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int mask,
                      QueryTriggerInteraction triggers) {
    PhysicsWorld* pw = Current();
    return pw && pw->Raycast(origin, direction, nullptr, maxDistance, mask, triggers);
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                         RaycastHit& hit, float maxDistance, int mask,
                         QueryTriggerInteraction triggers) {
    PhysicsWorld* pw = Current();
    return pw && pw->SphereCast(origin, radius, direction, &hit, maxDistance, mask, triggers);
}

void Physics::SyncTransforms() {
    if (PhysicsWorld* pw = Current()) pw->SyncTransforms();
}

}  // namespace engine
