// The brick scenes of bench_physics built straight on Bullet, with the settings the physics layer
// gives its bodies (shapes, masses, damping, friction, solver iterations, sleep thresholds, CCD,
// which pairs meet, islands joined by contacts), so the layer's cost can be read against the
// library's own.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/math/Math.h"
#include "engine/physics/detail/DynamicsWorld.h"

namespace bench {

// One brick of a scene: 1 x 0.5 x 0.5, mass 1.
struct BrickSpec {
    engine::Vector3 position{0.f};
    engine::Quaternion rotation{1, 0, 0, 0};
    bool kinematic = false;
};

class PlainBullet {
  public:
    // The ground is a static 40 x 1 x 60 box whose top face is y = 0.
    explicit PlainBullet(const std::vector<BrickSpec>& bricks) {
        world_.setGravity(btVector3(0, -9.81f, 0));
        world_.getSolverInfo().m_numIterations = 10;
        // Only moving bodies get new bounds each step, as in the layer.
        world_.setForceUpdateAllAabbs(false);
        gDeactivationTime = 1.f;
        groundShape_.setMargin(0.04f);
        // A static body (mass 0): Bullet keeps it asleep, so it costs nothing at rest.
        btRigidBody::btRigidBodyConstructionInfo groundInfo(0.f, nullptr, &groundShape_);
        groundInfo.m_startWorldTransform =
            btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0));
        groundInfo.m_friction = 0.6f;
        groundInfo.m_restitution = 0.f;
        ground_ = std::make_unique<btRigidBody>(groundInfo);
        world_.addRigidBody(ground_.get());
        brickShape_.setMargin(0.04f);
        for (const BrickSpec& b : bricks) {
            btScalar mass = b.kinematic ? 0.f : 1.f;
            btVector3 inertia(0, 0, 0);
            if (!b.kinematic) brickShape_.calculateLocalInertia(mass, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &brickShape_, inertia);
            engine::Quaternion q = glm::normalize(b.rotation);
            info.m_startWorldTransform =
                btTransform(btQuaternion(q.x, q.y, q.z, q.w),
                            btVector3(b.position.x, b.position.y, b.position.z));
            info.m_friction = 0.6f;
            info.m_restitution = 0.f;
            info.m_linearDamping = 0.f;
            info.m_angularDamping = 1.f - std::exp(-0.05f);
            info.m_linearSleepingThreshold = 0.3f;
            info.m_angularSleepingThreshold = 0.5f;
            auto body = std::make_unique<btRigidBody>(info);
            if (b.kinematic)
                body->setCollisionFlags(
                    (body->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                    btCollisionObject::CF_KINEMATIC_OBJECT);
            body->setCcdMotionThreshold(0.25f);
            body->setCcdSweptSphereRadius(0.2f);
            // Default groups: kinematic bricks meet dynamic ones only, as in the layer.
            world_.addRigidBody(body.get());
            bodies_.push_back(std::move(body));
        }
    }

    ~PlainBullet() {
        for (auto& b : bodies_)
            world_.removeRigidBody(b.get());
        world_.removeRigidBody(ground_.get());
    }

    void Step(float dt) { world_.stepSimulation(dt, 0, dt); }

    int awakeBodyCount() const {
        int n = 0;
        for (auto& b : bodies_)
            if (!b->isStaticOrKinematicObject() && b->isActive()) ++n;
        return n;
    }

    void ApplyImpulse(size_t brick, const engine::Vector3& impulse) {
        bodies_[brick]->applyCentralImpulse(btVector3(impulse.x, impulse.y, impulse.z));
        bodies_[brick]->activate(true);
    }

  private:
    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_{&config_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    engine::physics_detail::DynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
    btBoxShape groundShape_{btVector3(20.f, 0.5f, 30.f)};
    btBoxShape brickShape_{btVector3(0.5f, 0.25f, 0.25f)};
    std::unique_ptr<btRigidBody> ground_;
    std::vector<std::unique_ptr<btRigidBody>> bodies_;
};

}  // namespace bench
