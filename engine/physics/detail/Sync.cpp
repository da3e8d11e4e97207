// Transforms to the simulation before a step (or a query), poses back after it.
#include "engine/physics/detail/PhysicsImpl.h"

#include "engine/core/GameObject.h"

namespace engine {

void PhysicsWorld::Impl::MarkStale(Actor& a) {
    if (a.staleIndex >= 0) return;
    a.staleIndex = static_cast<int>(stale.size());
    stale.push_back(&a);
}

void PhysicsWorld::Impl::Unstale(Actor& a) {
    if (a.staleIndex < 0) return;
    stale[static_cast<size_t>(a.staleIndex)] = nullptr;
    a.staleIndex = -1;
}

namespace {

// Drops the pairs of stale objects that may no longer meet.
struct DropStalePairs : btOverlapCallback {
    const PhysicsWorld::Impl* impl = nullptr;
    bool processOverlap(btBroadphasePair& pair) override {
        auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        auto* a0 = static_cast<const Actor*>(o0->getUserPointer());
        auto* a1 = static_cast<const Actor*>(o1->getUserPointer());
        const bool marked = (a0 && a0->staleIndex >= 0) || (a1 && a1->staleIndex >= 0);
        return marked && !impl->PairAllowed(o0, o1);
    }
};

}  // namespace

void PhysicsWorld::Impl::ApplyStale() {
    if (staleKind) {
        // One walk for every body that changed kind: the colliders of their own that move
        // with them.
        for (auto& c : colliders)
            if (c->object && c->owner && c->owner->kindChanged) MarkStale(*c);
        for (auto& b : bodies)
            b->kindChanged = false;
        staleKind = false;
    }
    if (stale.empty()) return;
    DropStalePairs drop;
    drop.impl = this;
    broadphase.getOverlappingPairCache()->processAllOverlappingPairs(&drop, &dispatcher);
    // Each finds the pairs it makes now (those it kept are found again and left as they are,
    // contacts and all).
    for (Actor* a : stale) {
        if (!a) continue;
        a->staleIndex = -1;
        btCollisionObject* obj = nullptr;
        if (a->kind == Actor::Kind::Body) {
            auto* b = static_cast<BodyState*>(a);
            if (b->inWorld) obj = b->body.get();
        } else {
            obj = static_cast<ColliderState*>(a)->object.get();
        }
        if (!obj) continue;
        if (btBroadphaseProxy* proxy = obj->getBroadphaseHandle())
            broadphase.setAabbForceUpdate(proxy, proxy->m_aabbMin, proxy->m_aabbMax, &dispatcher);
        obj->activate(true);
    }
    stale.clear();
}

// Transforms -> simulation: poses, scales, parents, layers.
void PhysicsWorld::Impl::Sync(bool countStill) {
    if (matrixDirty) {
        for (auto& b : bodies)
            if (b->inWorld) MarkStale(*b);
        for (auto& c : colliders)
            if (c->object) {
                MarkStale(*c);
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
                MarkStale(c);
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
            if (layer != c.layerSeen && c.owner->inWorld) MarkStale(*c.owner);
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
            SetLayerSettings(b);
            if (b.inWorld) MarkStale(b);
        }
    }
    // Kind, trigger and layer changes since the last sync, all at once.
    ApplyStale();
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
