// Bullet's discrete dynamics world with two changes, both about sleeping bodies.
//
// Islands are joined by touching contacts, not by overlapping bounds. Bullet joins two bodies
// into one island as soon as their bounding boxes overlap, and an island sleeps only when
// every body in it is still. Rubble lies in a heap of overlapping boxes, so one brick still
// rocking at the edge of a heap kept the whole heap awake and in the solver, and each brick
// that landed anywhere near woke it again. Joined by contacts, a heap sleeps in the parts
// that are still. Nothing is lost: the narrow phase runs before the islands are formed, so a
// body that comes to touch a sleeping one joins its island (and wakes it) in the same step.
//
// Bodies marked light (user index 2: kLightBody) may fall asleep sooner than the world's
// deactivation time, after lightDeactivationTime.
//
// Sleeping bodies are not damped or predicted. Bullet damps and predicts the motion of every
// dynamic body each step, asleep or not, and a castle's worth of resting bricks paid for a
// quaternion round trip apiece. A sleeping body has no velocity (every change of one wakes
// it), so damping leaves it as it is, and its predicted pose is read only once it is awake
// again: by the bounds update and the sweeps of the next step, after this prediction has
// run for it. Matches play exactly as before.
#pragma once

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <btBulletDynamicsCommon.h>

namespace engine::physics_detail {

inline constexpr int kLightBody = 1;

struct ContactIslands : btSimulationIslandManager {
    void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override {
        // As the base class numbers them: one island tag per dynamic body.
        int index = 0;
        btCollisionObjectArray& objects = world->getCollisionObjectArray();
        for (int i = 0; i < objects.size(); ++i) {
            btCollisionObject* o = objects[i];
            if (!o->isStaticOrKinematicObject()) o->setIslandTag(index++);
            o->setCompanionId(-1);
            o->setHitFraction(btScalar(1.));
        }
        initUnionFind(index);
        for (int i = 0; i < dispatcher->getNumManifolds(); ++i) {
            const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
            if (m->getNumContacts() == 0) continue;
            const btCollisionObject* a = m->getBody0();
            const btCollisionObject* b = m->getBody1();
            if (a->mergesSimulationIslands() && b->mergesSimulationIslands())
                getUnionFind().unite(a->getIslandTag(), b->getIslandTag());
        }
    }
};

class DynamicsWorld : public btDiscreteDynamicsWorld {
  public:
    DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                  btConstraintSolver* solver, btCollisionConfiguration* config)
        : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config) {
        if (m_ownsIslandManager) {
            m_islandManager->~btSimulationIslandManager();
            btAlignedFree(m_islandManager);
        }
        m_islandManager = &islands_;
        m_ownsIslandManager = false;
    }

    float lightDeactivationTime = 1.f;

  protected:
    // Bullet's own rule, with the light bodies' shorter time.
    void updateActivationState(btScalar timeStep) override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (!body) continue;
            body->updateDeactivation(timeStep);
            bool sleepy = body->wantsSleeping();
            if (!sleepy && body->getUserIndex2() == kLightBody && !gDisableDeactivation &&
                gDeactivationTime != 0.f && body->getActivationState() != DISABLE_DEACTIVATION &&
                body->getDeactivationTime() > lightDeactivationTime)
                sleepy = true;
            if (sleepy) {
                if (body->isStaticOrKinematicObject()) {
                    body->setActivationState(ISLAND_SLEEPING);
                } else {
                    if (body->getActivationState() == ACTIVE_TAG)
                        body->setActivationState(WANTS_DEACTIVATION);
                    if (body->getActivationState() == ISLAND_SLEEPING) {
                        body->setAngularVelocity(btVector3(0, 0, 0));
                        body->setLinearVelocity(btVector3(0, 0, 0));
                    }
                }
            } else if (body->getActivationState() != DISABLE_DEACTIVATION) {
                body->setActivationState(ACTIVE_TAG);
            }
        }
    }

    void predictUnconstraintMotion(btScalar timeStep) override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (body->isStaticOrKinematicObject() || !body->isActive()) continue;
            body->applyDamping(timeStep);
            body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
        }
    }

  private:
    ContactIslands islands_;
};

}  // namespace engine::physics_detail
