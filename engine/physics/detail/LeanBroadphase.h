// Bullet's tree broadphase with a shortcut for bodies that may pair with only a few others.
//
// Each time a moving body's bounds leave their margin, Bullet looks the body up in both of its
// trees: the resting proxies and the moving ones. A destroyed castle's bricks fall through each
// other to the ground, so in a collapse every brick's lookup in the moving tree meets hundreds
// of other falling bricks, each pair then refused by the layer filter. For bodies marked light
// whose layers meet only a few proxies (`partners`), the lookup in the moving tree is replaced
// by testing those few. The lookup in the resting tree, the bookkeeping and the pairs offered to
// the pair cache are Bullet's own, in Bullet's order: with more than one partner among the
// moving proxies the tree walk is kept, since the order it would meet them in is its own. Only
// the count of pairs offered differs (the walk offered every falling brick it met), which sets
// how many pairs Bullet's next cleanup looks at: after a shortcut, every one.
#pragma once

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <algorithm>
#include <vector>

namespace engine::physics_detail {

class LeanBroadphase : public btDbvtBroadphase {
  public:
    // Set before each step by the physics layer: whether light bodies may take the shortcut,
    // and every proxy that a light body's layer may pair with.
    bool lean = false;
    int lightMark = 1;  // a light body's user index 2
    std::vector<const btDbvtProxy*> partners;

    void setAabb(btBroadphaseProxy* absproxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override {
        const auto* object = static_cast<const btCollisionObject*>(absproxy->m_clientObject);
        if (!lean || m_deferedcollide || !object || object->getUserIndex2() != lightMark) {
            btDbvtBroadphase::setAabb(absproxy, aabbMin, aabbMax, dispatcher);
            return;
        }
        // As btDbvtBroadphase::setAabb (Bullet 3.24), the lookup in the moving tree apart.
        auto* proxy = static_cast<btDbvtProxy*>(absproxy);
        ATTRIBUTE_ALIGNED16(btDbvtVolume) aabb = btDbvtVolume::FromMM(aabbMin, aabbMax);
        bool docollide = false;
        if (proxy->stage == STAGECOUNT) {
            m_sets[1].remove(proxy->leaf);
            proxy->leaf = m_sets[0].insert(aabb, proxy);
            docollide = true;
        } else {
            ++m_updates_call;
            if (Intersect(proxy->leaf->volume, aabb)) {
                const btVector3 delta = aabbMin - proxy->m_aabbMin;
                btVector3 velocity(((proxy->m_aabbMax - proxy->m_aabbMin) / 2) * m_prediction);
                if (delta[0] < 0) velocity[0] = -velocity[0];
                if (delta[1] < 0) velocity[1] = -velocity[1];
                if (delta[2] < 0) velocity[2] = -velocity[2];
                if (m_sets[0].update(proxy->leaf, aabb, velocity, gDbvtMargin)) {
                    ++m_updates_done;
                    docollide = true;
                }
            } else {
                m_sets[0].update(proxy->leaf, aabb);
                ++m_updates_done;
                docollide = true;
            }
        }
        ListRemove(proxy, m_stageRoots[proxy->stage]);
        proxy->m_aabbMin = aabbMin;
        proxy->m_aabbMax = aabbMax;
        proxy->stage = m_stageCurrent;
        ListAppend(proxy, m_stageRoots[m_stageCurrent]);
        if (!docollide) return;
        m_needcleanup = true;
        // The walk would have offered the pairs of every falling brick it met, and Bullet's
        // next cleanup looks at as many pairs as were offered: all of them, then.
        cleanEveryPair_ = true;
        Collider collider(this, proxy);
        m_sets[1].collideTTpersistentStack(m_sets[1].m_root, proxy->leaf, collider);
        const btDbvtProxy* moving = nullptr;
        int inMovingTree = 0;
        for (const btDbvtProxy* p : partners)
            if (p != proxy && p->stage != STAGECOUNT) {
                moving = p;
                ++inMovingTree;
            }
        if (inMovingTree > 1) {
            m_sets[0].collideTTpersistentStack(m_sets[0].m_root, proxy->leaf, collider);
        } else if (moving && Intersect(moving->leaf->volume, proxy->leaf->volume)) {
            collider.Process(moving->leaf, proxy->leaf);
        }
    }

    void calculateOverlappingPairs(btDispatcher* dispatcher) override {
        if (cleanEveryPair_)
            m_newpairs = std::max(m_newpairs, m_paircache->getNumOverlappingPairs());
        cleanEveryPair_ = false;
        btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
    }

  private:
    bool cleanEveryPair_ = false;
    // Bullet's tree collider: a leaf met offers its pair to the cache.
    struct Collider : btDbvt::ICollide {
        Collider(btDbvtBroadphase* b, btDbvtProxy* p) : broadphase(b), proxy(p) {}
        void Process(const btDbvtNode* na, const btDbvtNode* nb) {
            if (na == nb) return;
            auto* pa = static_cast<btDbvtProxy*>(na->data);
            auto* pb = static_cast<btDbvtProxy*>(nb->data);
            broadphase->m_paircache->addOverlappingPair(pa, pb);
            ++broadphase->m_newpairs;
        }
        void Process(const btDbvtNode* n) { Process(n, proxy->leaf); }
        btDbvtBroadphase* broadphase;
        btDbvtProxy* proxy;
    };
    static void ListAppend(btDbvtProxy* item, btDbvtProxy*& list) {
        item->links[0] = nullptr;
        item->links[1] = list;
        if (list) list->links[0] = item;
        list = item;
    }
    static void ListRemove(btDbvtProxy* item, btDbvtProxy*& list) {
        if (item->links[0])
            item->links[0]->links[1] = item->links[1];
        else
            list = item->links[1];
        if (item->links[1]) item->links[1]->links[0] = item->links[0];
    }
};

}  // namespace engine::physics_detail
