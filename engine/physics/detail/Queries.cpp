// Overlap, ray and sphere-cast queries against the simulation.
#include "engine/physics/detail/PhysicsImpl.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

// Each query, once its arguments pass, calls SyncForQuery so that transforms changed since the
// last step count, then lets Bullet propose collision objects and narrows these to single
// colliders. One object can stand for a body with several colliders on different layers, so
// CoarseAccept only drops objects with no collider to offer, and Accept settles layer and trigger
// rules per collider. Ray and sphere casts share FillHit for their result. OverlapSphere works in
// buffers kept in impl_, so two overlap queries on one world must not run at the same time.
bool PhysicsWorld::Impl::Accept(const ColliderState* c, int mask,
                                QueryTriggerInteraction triggers) const {
    if (!c) return false;
    int layer = c->collider->gameObject().layer;
    // The range test comes first because shifting by a negative or too large layer is undefined. A
    // mask of 5 (binary 101) admits layers 0 and 2.
    if (layer < 0 || layer > 31 || !(mask & (1 << layer))) return false;
    if (c->trigger && triggers == QueryTriggerInteraction::Ignore) return false;
    return true;
}

// Builds a new vector at each call; a caller that queries often can keep its own and pass it to
// the other overload.
std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& centre, float radius,
                                                   int layerMask,
                                                   QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    OverlapSphere(centre, radius, layerMask, triggers, out);
    return out;
}

void PhysicsWorld::OverlapSphere(const Vector3& centre, float radius, int layerMask,
                                 QueryTriggerInteraction triggers, std::vector<Collider*>& out) {
    out.clear();
    // Written as a negation so that a NaN radius is refused along with a negative one; the caller
    // then gets the list already emptied. Radius 0 goes on as a point test.
    if (!(radius >= 0.f)) return;
    impl_->SyncForQuery();
    // The broadphase's own aabbTest makes a fresh stack for each of its trees at every call;
    // walking the trees here with a kept stack costs no allocation once it has grown.
    std::vector<btCollisionObject*>& hits = impl_->overlapHits;
    hits.clear();
    struct Collect : btDbvt::ICollide {
        std::vector<btCollisionObject*>* hits;
        void Process(const btDbvtNode* leaf) override {
            auto* proxy = static_cast<btBroadphaseProxy*>(leaf->data);
            hits->push_back(static_cast<btCollisionObject*>(proxy->m_clientObject));
        }
    } collect;
    collect.hits = &hits;
    const btVector3 r(radius, radius, radius);
    // The box only preselects. With radius 2, a point offset by (1.9, 1.9, 0) lies inside it but
    // about 2.69 from the centre, and the distance test below drops it.
    const ATTRIBUTE_ALIGNED16(btDbvtVolume) bounds =
        btDbvtVolume::FromMM(ToBt(centre) - r, ToBt(centre) + r);
    // Bullet keeps moving and settled proxies in separate trees, so both must be walked to find
    // every object.
    for (btDbvt& tree : impl_->broadphase.m_sets)
        tree.collideTVNoStackAlloc(tree.m_root, bounds, impl_->overlapStack, collect);
    std::vector<ColliderState*>& found = impl_->overlapFound;
    found.clear();
    auto test = [&](ColliderState* c) {
        if (!impl_->Accept(c, layerMask, triggers)) return;
        Vector3 q = c->collider->ClosestPoint(centre);
        if (glm::length(q - centre) <= radius) found.push_back(c);
    };
    for (btCollisionObject* obj : hits) {
        auto* actor = static_cast<Actor*>(obj->getUserPointer());
        if (!actor) continue;
        // A standalone actor is itself the collider. A body's box covers all its children, so each
        // child has to pass the test by itself.
        if (actor->kind == Actor::Kind::Standalone)
            test(static_cast<ColliderState*>(actor));
        else
            for (ColliderState* c : static_cast<BodyState*>(actor)->children)
                test(c);
    }
    // Leaves come out in an order that depends on the shape of the trees; callers get the
    // colliders by regId instead.
    std::sort(found.begin(), found.end(),
              [](ColliderState* a, ColliderState* b) { return a->regId < b->regId; });
    for (ColliderState* c : found)
        out.push_back(c->collider);
}

namespace {

// Runs per proxy before any exact test. The layer is not looked at here, since a body's children
// may differ in it.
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
    // A caller that only wants yes or no passes null.
    if (!hit) return;
    hit->point = FromBt(point);
    Vector3 n = FromBt(normal);
    float len = glm::length(n);
    // A normal too short to divide by becomes the zero vector, not NaN.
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
    // The cap also keeps the end point finite: an infinite length times a zero component of dir
    // would be NaN.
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
            // For a compound, Bullet passes the number of the child in m_triangleIndex; without
            // shape info the index is -1 and Resolve has only the object to go by.
            int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            ColliderState* c = Impl::Resolve(r.m_collisionObject, index);
            // Returning the fraction unchanged leaves the ray as long as it was, so a refused
            // collider does not hide one behind it. This must come before the base call, which
            // shortens the ray to the hit.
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
    // The fraction is a share of the shortened ray: 0.25 with dist 40 is a distance of 10.
    FillHit(hit, cb.found, cb.m_hitPointWorld, cb.m_hitNormalWorld, cb.m_closestHitFraction * dist);
    return true;
}

// Works as Raycast does, with a sphere swept along the line. The distance reported is how far the
// centre travels, not how far away the contact point is.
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

}  // namespace engine
