// Which pairs meet, the touching pairs of a step, and the callbacks they turn into.
#include "engine/physics/detail/PhysicsImpl.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

int PhysicsWorld::Impl::LayerOf(const Actor* a) {
    if (a->kind == Actor::Kind::Body)
        return static_cast<const BodyState*>(a)->rb->gameObject().layer;
    return static_cast<const ColliderState*>(a)->collider->gameObject().layer;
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

// Every touching collider pair of the step, sorted by key, one entry per pair.
std::vector<std::pair<PairKey, PairContact>>& PhysicsWorld::Impl::Gather() {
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
            if (!LayersCollide(ca->collider->gameObject().layer, cb->collider->gameObject().layer))
                continue;
            bool trigger = ca->trigger || cb->trigger;
            if (!trigger && !IsDynamic(ca->inCompound ? ca->owner : nullptr) &&
                !IsDynamic(cb->inCompound ? cb->owner : nullptr))
                continue;
            Vector3 onA = FromBt(pt.getPositionWorldOnA()), onB = FromBt(pt.getPositionWorldOnB());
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
                if (!trigger) pc.relativeVelocity = PointVelocity(cb, onB) - PointVelocity(ca, onA);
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

std::vector<PendingEvent> PhysicsWorld::Impl::Diff(
    std::vector<std::pair<PairKey, PairContact>>& current) {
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
        bool takeCur = prev == touching.end() || (cur != current.end() && cur->first < prev->first);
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
        EventType t = pc.trigger ? (wasTouching ? EventType::TriggerStay : EventType::TriggerEnter)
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

bool PhysicsWorld::Impl::Live(const Ref<Collider>& r) const {
    Collider* c = r.get();
    return c && c->world_ == owner && c->enabled() && c->gameObject().activeInHierarchy();
}

void PhysicsWorld::Impl::Deliver(std::vector<PendingEvent>& events) {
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
                                            side == 0 ? p.normalBtoA : -p.normalBtoA, p.separation,
                                            self.get(), o});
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
