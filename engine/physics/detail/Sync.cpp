// Transforms to the simulation before a step (or a query), poses back after it.
#include "engine/physics/detail/PhysicsImpl.h"

#include "engine/core/GameObject.h"

namespace engine {

void PhysicsWorld::Impl::Refresh(btCollisionObject* obj) {
    world.refreshBroadphaseProxy(obj);
    obj->activate(true);
}

// Transforms -> simulation: poses, scales, parents, layers.
void PhysicsWorld::Impl::Sync(bool countStill) {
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
    standalonesAwake = 0;
    for (size_t i = 0; i < colliders.size(); ++i) {
        ColliderState& c = *colliders[i];
        const Transform* parent = c.transform->parent();
        if (parent != c.parentSeen) {
            c.parentSeen = parent;
            Place(c);
        }
        int layer = c.gameObject->layer;
        // Only a transform set since the last look (it or a parent) can have moved or scaled
        // the shape; a collider's own settings rebuild it at once and ask for a look.
        const uint64_t changes = c.transform->changeCount();
        const bool moved = changes != c.changeSeen;
        bool meshChanged =
            c.mesh && static_cast<MeshCollider*>(c.collider)->meshVersion() != c.meshVersion;
        Vector3 scale = c.scaleSeen;
        if (moved || meshChanged) {
            c.changeSeen = changes;
            // Reading the world values leaves the transform fresh, so that its next change
            // (or a parent's) counts again.
            scale = c.transform->lossyScale();
            c.transform->rotation();
            // A shape's size follows from the collider's settings and the transform's scale:
            // only a new scale (or mesh) calls for a look at it.
            if (meshChanged || scale != c.scaleSeen) {
                ColliderShape s = c.collider->WorldShape();
                if (!SameDims(s, c.dims) || meshChanged)
                    RebuildCollider(c, s);
                else
                    c.scaleSeen = scale;
            }
        }
        if (c.object) {
            bool posed = false;
            if (moved) {
                ColliderShape s = c.collider->WorldShape();
                if (!SamePose(s.center, s.rotation, c.syncedPos, c.syncedRot)) {
                    c.syncedPos = s.center;
                    c.syncedRot = s.rotation;
                    c.object->setWorldTransform(ToBt(s.center, s.rotation));
                    world.updateSingleAabb(c.object.get());
                    c.object->forceActivationState(ACTIVE_TAG);
                    c.stillSteps = 0;
                    posed = true;
                }
            }
            if (!posed && countStill && c.stillSteps <= kStandaloneSleepSteps &&
                ++c.stillSteps == kStandaloneSleepSteps)
                c.object->forceActivationState(ISLAND_SLEEPING);
            if (layer != c.layerSeen) {
                Refresh(c.object.get());
                c.object->forceActivationState(ACTIVE_TAG);
                c.stillSteps = 0;
            }
            standalonesAwake += c.trigger || c.object->isActive();
        } else if (c.inCompound) {
            if (moved) {
                Vector3 lp;
                Quaternion lq{1, 0, 0, 0};
                if (c.transform == c.owner->transform)
                    lp = scale * c.localCenter;  // LocalPose without the walk
                else
                    LocalPose(c, *c.owner, lp, lq);
                if (lp != c.localPos || lq != c.localRot) {
                    c.localPos = lp;
                    c.localRot = lq;
                    if (btCompoundShape* comp = c.owner->compound.get()) {
                        for (int k = 0; k < comp->getNumChildShapes(); ++k)
                            if (comp->getChildShape(k) == c.shape.get())
                                comp->updateChildTransform(k, ToBt(lp, lq));
                        c.owner->body->activate(true);
                    } else {
                        RebuildCompound(*c.owner);  // the single collider left the body's origin
                    }
                }
            }
            if (layer != c.layerSeen && c.owner->inWorld) Refresh(c.owner->body.get());
        }
        c.layerSeen = layer;
    }
    for (auto& bp : bodies) {
        BodyState& b = *bp;
        Transform& t = *b.transform;
        const uint64_t changes = t.changeCount();
        if (changes != b.changeSeen) {
            b.changeSeen = changes;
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
        }
        int layer = b.gameObject->layer;
        if (layer != b.layerSeen) {
            b.layerSeen = layer;
            if (b.inWorld) Refresh(b.body.get());
        }
    }
}

void PhysicsWorld::Impl::WriteBack() {
    for (auto& bp : bodies) {
        BodyState& b = *bp;
        if (!b.activeBeforeStep && !b.body->isActive()) continue;
        if (b.rb->isKinematic()) continue;
        const btTransform& bt = b.body->getWorldTransform();
        Transform& t = *b.transform;
        t.SetPositionAndRotation(FromBt(bt.getOrigin()), FromBt(bt.getRotation()));
        // The write is not a move to sync back next step.
        b.changeSeen = t.changeCount();
        b.syncedPos = t.position();
        b.syncedRot = t.rotation();
    }
}

void PhysicsWorld::Impl::SyncForQuery() {
    Sync(false);
    world.updateAabbs();
}

}  // namespace engine
