// Which pairs meet, the touching pairs of a step, and the callbacks they turn into.
#include "engine/physics/detail/PhysicsImpl.h"

#include <LinearMath/btAabbUtil2.h>

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

int PhysicsWorld::Impl::LayerOf(const Actor* a) {
    if (a->kind == Actor::Kind::Body) return static_cast<const BodyState*>(a)->gameObject->layer;
    return static_cast<const ColliderState*>(a)->gameObject->layer;
}

bool PhysicsWorld::Impl::PairAllowed(const btCollisionObject* o0,
                                     const btCollisionObject* o1) const {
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
        static_cast<const ColliderState*>(a)->gameObject ==
            static_cast<const ColliderState*>(b)->gameObject)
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

Vector3 PhysicsWorld::Impl::PointVelocity(const ColliderState* c, const Vector3& p) {
    if (!c->inCompound) return Vector3(0.f);
    const BodyState* b = c->owner;
    Vector3 lin = b->preLinear, ang = b->preAngular;
    if (b->rb->isKinematic()) {
        lin = FromBt(b->body->getLinearVelocity());
        ang = FromBt(b->body->getAngularVelocity());
    }
    return lin + glm::cross(ang, p - FromBt(b->body->getWorldTransform().getOrigin()));
}

bool PhysicsWorld::Impl::AsleepThroughStep(const btCollisionObject* obj) {
    auto* actor = static_cast<const Actor*>(obj->getUserPointer());
    if (!actor) return false;
    if (actor->kind == Actor::Kind::Body)
        return !static_cast<const BodyState*>(actor)->activeBeforeStep;
    // A still collider of its own keeps its sleep through the step (nothing in the step wakes
    // an object without a body). A trigger's pairs are never skipped: they report each step.
    return !static_cast<const ColliderState*>(actor)->trigger && !obj->isActive();
}

bool PhysicsWorld::Impl::AsleepThroughStep(const ColliderState* c) {
    if (c->inCompound) return !c->owner->activeBeforeStep;
    return c->object && AsleepThroughStep(c->object.get());
}

namespace {

// Where the object's shape was when the step tested it for contacts.
const btTransform& TestedPose(const btCollisionObject* obj) {
    auto* actor = static_cast<const Actor*>(obj->getUserPointer());
    if (actor && actor->kind == Actor::Kind::Body)
        return static_cast<const BodyState*>(actor)->preTransform;
    return obj->getWorldTransform();  // nothing moves a collider of its own in a step
}

// A body whose one collider stands in for the compound it would otherwise have.
bool SingleShapeBody(const btCollisionObject* obj) {
    auto* actor = static_cast<const Actor*>(obj->getUserPointer());
    return actor && actor->kind == Actor::Kind::Body &&
           !static_cast<const BodyState*>(actor)->compound;
}

}  // namespace

bool PhysicsWorld::Impl::BoundsMetInStep(const btCollisionObject* o0, const btCollisionObject* o1) {
    // A compound drops the points of a child pair once their boxes part; a plain shape keeps
    // them until they drift apart, so a collider that passed through another (a trigger)
    // would seem to touch it for a step or two longer. The same test keeps the rule one.
    if (o0->getCollisionShape()->isCompound() || o1->getCollisionShape()->isCompound() ||
        (!SingleShapeBody(o0) && !SingleShapeBody(o1)))
        return true;
    btVector3 min0, max0, min1, max1;
    o0->getCollisionShape()->getAabb(TestedPose(o0), min0, max0);
    o1->getCollisionShape()->getAabb(TestedPose(o1), min1, max1);
    return TestAabbAgainstAabb2(min0, max0, min1, max1);
}

// Every touching collider pair of the step, sorted by key, one entry per pair, into `gathered`
// (in manifold order) and `gatheredOrder` (sorted). A manifold between two things that slept
// through the step was not updated by it: its pairs are carried over by Diff instead.
void PhysicsWorld::Impl::Gather() {
    gathered.clear();
    gatheredOrder.clear();
    int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        int pts = m->getNumContacts();
        if (pts == 0 || (AsleepThroughStep(m->getBody0()) && AsleepThroughStep(m->getBody1())))
            continue;
        if (!BoundsMetInStep(m->getBody0(), m->getBody1())) continue;
        // The points of a manifold share their pair as a rule: resolve it once per change.
        int index0 = 0, index1 = 0;
        bool resolved = false, meets = false, trigger = false, flip = false;
        ColliderState *ca = nullptr, *cb = nullptr;
        for (int j = 0; j < pts; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            if (pt.getDistance() > kTouchDistance) continue;
            if (!resolved || pt.m_index0 != index0 || pt.m_index1 != index1) {
                resolved = true;
                index0 = pt.m_index0;
                index1 = pt.m_index1;
                ca = Resolve(m->getBody0(), index0);
                cb = Resolve(m->getBody1(), index1);
                meets = ca && cb && ca != cb &&
                        LayersCollide(ca->gameObject->layer, cb->gameObject->layer);
                if (meets) {
                    trigger = ca->trigger || cb->trigger;
                    meets = trigger || IsDynamic(ca->inCompound ? ca->owner : nullptr) ||
                            IsDynamic(cb->inCompound ? cb->owner : nullptr);
                    flip = ca->regId > cb->regId;
                    if (flip) std::swap(ca, cb);
                }
            }
            if (!meets) continue;
            PairKey key{ca->regId, cb->regId};
            // Points of one pair come together (one manifold per child pair), so merging
            // with the last entry catches most repeats; the sort below merges the rest.
            if (gathered.empty() || !(gatheredOrder.back().first == key)) {
                GatheredPair& g = gathered.emplace_back();
                g.trigger = trigger;
                g.a = ca;
                g.b = cb;
                gatheredOrder.emplace_back(key, static_cast<uint32_t>(gathered.size() - 1));
            }
            if (!trigger) gathered.back().AddPoint(&pt, flip);
        }
    }
    // By key, and by order of gathering within a key.
    std::sort(gatheredOrder.begin(), gatheredOrder.end());
    // Merge repeats (a compound pair seen through several manifolds) into the first.
    size_t w = 0;
    for (size_t r = 0; r < gatheredOrder.size(); ++r) {
        if (w > 0 && gatheredOrder[w - 1].first == gatheredOrder[r].first) {
            GatheredPair& dst = gathered[gatheredOrder[w - 1].second];
            const GatheredPair& src = gathered[gatheredOrder[r].second];
            for (int p = 0; p < src.pointCount; ++p)
                dst.AddPoint(src.points[p], src.flipped[p]);
            continue;
        }
        gatheredOrder[w++] = gatheredOrder[r];
    }
    gatheredOrder.resize(w);
}

// Points and velocity of a pair for its callbacks; the velocity is taken at the first point.
void PhysicsWorld::Impl::FillContact(const GatheredPair& g, EventContact& out) const {
    out.pointCount = 0;
    for (int i = 0; i < g.pointCount; ++i) {
        const btManifoldPoint& pt = *g.points[i];
        Vector3 onA = FromBt(pt.getPositionWorldOnA()), onB = FromBt(pt.getPositionWorldOnB());
        Vector3 normal = FromBt(pt.m_normalWorldOnB);
        if (g.flipped[i]) {
            std::swap(onA, onB);
            normal = -normal;
        }
        if (i == 0) out.relativeVelocity = PointVelocity(g.b, onB) - PointVelocity(g.a, onA);
        out.points[out.pointCount++] = {onA, onB, normal, pt.getDistance()};
    }
}

void PhysicsWorld::Impl::ForgetPairsOfRemoved() {
    if (removedSinceStep.empty()) return;
    std::sort(removedSinceStep.begin(), removedSinceStep.end());
    auto gone = [&](uint64_t id) {
        return std::binary_search(removedSinceStep.begin(), removedSinceStep.end(), id);
    };
    // Gone colliders get no exit.
    std::erase_if(touching, [&](const TouchingPair& t) { return gone(t.key.a) || gone(t.key.b); });
    removedSinceStep.clear();
}

void PhysicsWorld::Impl::Diff() {
    ForgetPairsOfRemoved();
    events.clear();
    nextTouching.clear();
    auto push = [&](EventType t, const ColliderState* a, const ColliderState* b) -> PendingEvent& {
        PendingEvent& e = events.emplace_back();
        e.type = t;
        e.a = Ref<Collider>(a->collider);
        e.b = Ref<Collider>(b->collider);
        return e;
    };
    auto exitOf = [&](const TouchingPair& t) {
        push(t.trigger ? EventType::TriggerExit : EventType::CollisionExit, t.a, t.b);
    };
    auto prev = touching.begin();
    auto cur = gatheredOrder.begin();
    while (prev != touching.end() || cur != gatheredOrder.end()) {
        bool takePrev =
            cur == gatheredOrder.end() || (prev != touching.end() && prev->key < cur->first);
        bool takeCur =
            prev == touching.end() || (cur != gatheredOrder.end() && cur->first < prev->key);
        if (takePrev) {
            // Not seen this step: still touching if both slept through it, else an exit.
            if (!prev->trigger && AsleepThroughStep(prev->a) && AsleepThroughStep(prev->b))
                nextTouching.push_back(*prev);
            else
                exitOf(*prev);
            ++prev;
            continue;
        }
        const GatheredPair& pc = gathered[cur->second];
        bool wasTouching = !takeCur;
        if (wasTouching && prev->trigger != pc.trigger) {
            exitOf(*prev);  // a trigger turned solid or back
            wasTouching = false;
        }
        EventType t = pc.trigger ? (wasTouching ? EventType::TriggerStay : EventType::TriggerEnter)
                                 : EventType::CollisionEnter;
        if (pc.trigger || !wasTouching) {
            PendingEvent& e = push(t, pc.a, pc.b);
            if (pc.trigger)
                e.contact.pointCount = 0;
            else
                FillContact(pc, e.contact);
        }
        nextTouching.push_back({cur->first, pc.trigger, pc.a, pc.b});
        if (!takeCur) ++prev;
        ++cur;
    }
    std::swap(touching, nextTouching);
}

bool PhysicsWorld::Impl::Live(const Ref<Collider>& r) const {
    Collider* c = r.get();
    return c && c->world_ == owner && c->enabled() && c->gameObject().activeInHierarchy();
}

void PhysicsWorld::Impl::Deliver() {
    for (size_t i = 0; i < events.size(); ++i) {
        const PendingEvent& e = events[i];
        for (int side = 0; side < 2; ++side) {
            const Ref<Collider>& self = side == 0 ? e.a : e.b;
            const Ref<Collider>& other = side == 0 ? e.b : e.a;
            if (!Live(self) || !Live(other)) break;
            // One Collision reused for every callback (callers copy what they keep).
            Collision& col = collision;
            col.contacts.clear();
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
                for (int k = 0; k < e.contact.pointCount; ++k) {
                    const EventContact::Point& p = e.contact.points[k];
                    col.contacts.push_back({side == 0 ? p.onB : p.onA,
                                            side == 0 ? p.normalBtoA : -p.normalBtoA, p.separation,
                                            self.get(), o});
                }
            }
            GameObject* targets[2] = {&self->gameObject(), nullptr};
            if (Rigidbody* rb = self->attachedRigidbody(); rb && &rb->gameObject() != targets[0])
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

}  // namespace engine
