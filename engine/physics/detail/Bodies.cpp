// Rigidbodies inside the simulation: their settings, joining and leaving the world.
#include "engine/physics/detail/PhysicsImpl.h"

#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

void PhysicsWorld::Impl::SetBodySettings(BodyState& b, btVector3& lin, btVector3& ang) {
    Rigidbody* rb = b.rb;
    btRigidBody* body = b.body.get();
    btCollisionShape* shape = b.Shape();
    bool kinematic = rb->isKinematic();
    if (kinematic) {
        body->setMassProps(0.f, btVector3(0, 0, 0));
        body->setCollisionFlags((body->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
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
    float friction = 0.f, bounce = 0.f;
    for (ColliderState* ch : b.children) {
        friction += ch->collider->friction();
        bounce = std::max(bounce, ch->collider->bounciness());
    }
    if (!b.children.empty()) {
        body->setFriction(friction / static_cast<float>(b.children.size()));
        body->setRestitution(bounce);
    }
    SetLayerSettings(b);
    if (kinematic != b.wasKinematic) {
        // Kinematic and dynamic switch in place: same pose, starting at rest.
        lin = ang = btVector3(0, 0, 0);
        body->setInterpolationWorldTransform(body->getWorldTransform());
        b.wasKinematic = kinematic;
        // Colliders of their own that move with it look at their pairs at the next sync.
        b.kindChanged = true;
        staleKind = true;
    }
}

void PhysicsWorld::Impl::SetLayerSettings(BodyState& b) {
    btRigidBody* body = b.body.get();
    const bool light = settings.light(b.gameObject->layer);
    body->setUserIndex2(light ? kLightBody : 0);
    // Bullet's default: the implicit gyroscopic term on every body.
    const int gyro = BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;
    const bool spins = !light || settings.lightGyroscopic;
    body->setFlags(spins ? (body->getFlags() | gyro) : (body->getFlags() & ~gyro));
    if (b.children.empty()) return;
    // Continuous detection only for bodies that move more than their own thickness in a
    // step: cheap for slow bricks, no tunnelling for fast small ones.
    float thin = 1e9f;
    for (ColliderState* ch : b.children)
        thin = std::min(thin, MinHalfExtent(*ch));
    body->setCcdMotionThreshold(light && !settings.lightContinuous ? 0.f : thin);
    body->setCcdSweptSphereRadius(thin * 0.8f);
}

namespace {

void SetVelocities(btRigidBody* body, bool kinematic, const btVector3& lin, const btVector3& ang) {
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

}  // namespace

// Re-entering the world lets the broadphase see the new shape.
void PhysicsWorld::Impl::ApplyBody(BodyState& b) {
    btRigidBody* body = b.body.get();
    btVector3 lin = body->getLinearVelocity(), ang = body->getAngularVelocity();
    if (b.inWorld) world.removeRigidBody(body);
    body->setCollisionShape(b.Shape());
    SetBodySettings(b, lin, ang);
    // Entering the world finds every pair afresh.
    Unstale(b);
    world.addRigidBody(body, 1, -1);
    b.inWorld = true;
    SetVelocities(body, b.rb->isKinematic(), lin, ang);
}

// Bullet keeps kinematic and dynamic bodies in the same lists, so a body changes kind where it
// is; only which pairs it makes changes, and the next sync sees to those of every body changed
// since at once (taking each one out of the world and back scanned every pair of the world).
void PhysicsWorld::Impl::UpdateBody(BodyState& b) {
    if (!b.inWorld) {
        ApplyBody(b);
        return;
    }
    btRigidBody* body = b.body.get();
    btVector3 lin = body->getLinearVelocity(), ang = body->getAngularVelocity();
    SetBodySettings(b, lin, ang);
    SetVelocities(body, b.rb->isKinematic(), lin, ang);
    if (b.kindChanged) MarkStale(b);
}

void PhysicsWorld::Impl::AddBody(Rigidbody* rb) {
    auto b = std::make_unique<BodyState>();
    b->rb = rb;
    b->gameObject = &rb->gameObject();
    b->transform = &rb->transform();
    btRigidBody::btRigidBodyConstructionInfo info(rb->mass(), nullptr, &b->empty);
    b->body = std::make_unique<btRigidBody>(info);
    b->body->setUserPointer(static_cast<Actor*>(b.get()));
    Transform& t = rb->transform();
    b->syncedPos = t.position();
    b->syncedRot = t.rotation();
    b->body->setWorldTransform(ToBt(b->syncedPos, b->syncedRot));
    b->body->setInterpolationWorldTransform(b->body->getWorldTransform());
    b->preTransform = b->body->getWorldTransform();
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
    // Into a list kept for it: Place adds no body, so nothing reuses the list meanwhile.
    rb->gameObject().GetComponentsInChildren<Collider>(collidersBelow, true);
    for (Collider* col : collidersBelow)
        if (ColliderState* cs = State(col); cs && col->world_ == owner) Place(*cs);
}

void PhysicsWorld::Impl::RemoveBody(Rigidbody* rb) {
    BodyState* b = Body(rb);
    if (!b) return;
    rb->velocity_ = FromBt(b->body->getLinearVelocity());
    rb->angularVelocity_ = FromBt(b->body->getAngularVelocity());
    if (b->inWorld) world.removeRigidBody(b->body.get());
    b->inWorld = false;
    Unstale(*b);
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

}  // namespace engine
