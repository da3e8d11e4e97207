// Colliders inside the simulation: Bullet shapes, body compounds, and where each collider
// lives (in its body's compound or as a collision object of its own).
#include "engine/physics/detail/PhysicsImpl.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

void PhysicsWorld::Impl::BuildShape(ColliderState& s, const ColliderShape& d) {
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
    s.mesh = d.type == ColliderShape::Type::Mesh;
    s.scaleSeen = s.transform->lossyScale();
    s.localCenter = s.collider->localCenter();
}

float PhysicsWorld::Impl::MinHalfExtent(const ColliderState& c) {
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

void PhysicsWorld::Impl::RebuildCompound(BodyState& b) {
    // One collider at the body's origin (a brick) needs no compound: its own shape collides
    // as it is, sparing a child tree and a manifold per child pair (Gather keeps the pair
    // rules of a compound for it).
    bool single = b.children.size() == 1 && b.children[0]->localPos == Vector3(0.f) &&
                  b.children[0]->localRot == Quaternion(1, 0, 0, 0);
    std::unique_ptr<btCompoundShape> compound;
    if (!single) {
        compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.children.size()));
        for (ColliderState* c : b.children)
            compound->addChildShape(ToBt(c->localPos, c->localRot), c->shape.get());
    }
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
void PhysicsWorld::Impl::LocalPose(const ColliderState& c, const BodyState& b, Vector3& pos,
                                   Quaternion& rot) {
    const Transform* bodyT = b.transform;
    const Transform* t = c.transform;
    Vector3 p = c.localCenter;
    Quaternion q{1, 0, 0, 0};
    for (; t && t != bodyT; t = t->parent()) {
        p = t->localPosition() + t->localRotation() * (t->localScale() * p);
        q = t->localRotation() * q;
    }
    pos = bodyT->lossyScale() * p;
    rot = q;
}

BodyState* PhysicsWorld::Impl::WantedOwner(const ColliderState& c) const {
    Rigidbody* rb = c.collider->attachedRigidbody();
    if (!rb || rb->world_ != owner || !rb->state_) return nullptr;
    return Body(rb);
}

void PhysicsWorld::Impl::RemoveFromCompound(ColliderState& c) {
    if (!c.inCompound) return;
    BodyState* b = c.owner;
    std::erase(b->children, &c);
    c.inCompound = false;
    RebuildCompound(*b);
}

void PhysicsWorld::Impl::RemoveStandalone(ColliderState& c) {
    if (!c.object) return;
    world.removeCollisionObject(c.object.get());
    c.object.reset();
}

void PhysicsWorld::Impl::AddStandalone(ColliderState& c) {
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
void PhysicsWorld::Impl::Place(ColliderState& c) {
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

void PhysicsWorld::Impl::AddCollider(Collider* col) {
    auto c = std::make_unique<ColliderState>();
    c->collider = col;
    c->gameObject = &col->gameObject();
    c->transform = &col->transform();
    c->regId = nextReg++;
    c->layerSeen = col->gameObject().layer;
    c->parentSeen = col->transform().parent();
    c->trigger = col->isTrigger();
    BuildShape(*c, col->WorldShape());
    col->world_ = owner;
    col->state_ = c.get();
    ColliderState* raw = c.get();
    colliders.push_back(std::move(c));
    Place(*raw);
}

void PhysicsWorld::Impl::RemoveCollider(Collider* col) {
    ColliderState* c = State(col);
    if (!c) return;
    RemoveStandalone(*c);
    RemoveFromCompound(*c);
    Unstale(*c);
    // Its pairs are dropped in one pass at the next step (at once if many pile up unstepped).
    removedSinceStep.push_back(c->regId);
    if (removedSinceStep.size() >= 4096) ForgetPairsOfRemoved();
    col->world_ = nullptr;
    col->state_ = nullptr;
    std::erase_if(colliders, [c](const std::unique_ptr<ColliderState>& x) { return x.get() == c; });
}

void PhysicsWorld::Impl::ColliderChanged(Collider* col) {
    ColliderState* c = State(col);
    if (!c) return;
    const ColliderShape d = col->WorldShape();
    // A collider of its own that stays one (a trigger, or nothing to join) keeps its shape and
    // its place when only its trigger flag, friction, bounciness or centre change: the flags
    // are set where it is, and a new trigger flag leaves its pairs to the next sync.
    const bool trigger = col->isTrigger();
    BodyState* ownerNow = c->mesh ? nullptr : WantedOwner(*c);
    if (c->object && !c->mesh && (trigger || !ownerNow) && c->owner == ownerNow &&
        SameDims(d, c->dims)) {
        if (trigger != c->trigger) {
            c->trigger = trigger;
            int flags = c->object->getCollisionFlags() & ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
            if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
            c->object->setCollisionFlags(flags);
            c->object->forceActivationState(ACTIVE_TAG);
            c->stillSteps = 0;
            MarkStale(*c);
        }
        c->object->setFriction(col->friction());
        c->object->setRestitution(col->bounciness());
        c->localCenter = col->localCenter();
        c->changeSeen = kNeverSeen;  // the centre may have moved
        return;
    }
    RebuildCollider(*c, d);
}

void PhysicsWorld::Impl::RebuildCollider(ColliderState& c, const ColliderShape& d) {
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
    c.changeSeen = kNeverSeen;
    Place(c);
    if (b && !(c.inCompound && c.owner == b)) RebuildCompound(*b);
}

}  // namespace engine
