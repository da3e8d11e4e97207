// Rigidbodies inside the simulation: their settings, joining and leaving the world.
#include "engine/physics/detail/PhysicsImpl.h"

#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

// Pushes every setting of the component into its Bullet body (re-entering the world so
// that the broadphase sees a changed kind or shape).
void PhysicsWorld::Impl::ApplyBody(BodyState& b) {
    Rigidbody* rb = b.rb;
    btRigidBody* body = b.body.get();
    btVector3 lin = body->getLinearVelocity(), ang = body->getAngularVelocity();
    if (b.inWorld) world.removeRigidBody(body);

    btCollisionShape* shape = b.Shape();
    body->setCollisionShape(shape);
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
