#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "support/TestWorld.h"

// Logs every physics callback as "<receiver> <Event> <other>" into a shared list, so tests
// can assert order across objects.
class Recorder : public engine::Component {
  public:
    explicit Recorder(std::vector<std::string>* log) : log_(log) {}
    std::function<void(const std::string& event, engine::Collider& other)> onEvent;
    std::vector<engine::Collision> collisions;  // copies, for inspection

    void OnTriggerEnter(engine::Collider& o) override { Add("TriggerEnter", o); }
    void OnTriggerStay(engine::Collider& o) override { Add("TriggerStay", o); }
    void OnTriggerExit(engine::Collider& o) override { Add("TriggerExit", o); }
    void OnCollisionEnter(const engine::Collision& c) override {
        collisions.push_back(c);
        Add("CollisionEnter", *c.collider);
    }
    void OnCollisionExit(const engine::Collision& c) override { Add("CollisionExit", *c.collider); }

  private:
    void Add(const std::string& event, engine::Collider& other) {
        log_->push_back(name() + " " + event + " " + other.name());
        if (onEvent) onEvent(event, other);
    }
    std::vector<std::string>* log_;
};

class PhysicsFixture : public TestWorld {
  protected:
    void SetUp() override {
        TestWorld::SetUp();
        physics = world->AddSystem<engine::PhysicsWorld>();
    }

    // A 40 x 1 x 40 static box whose top face is y = 0, tagged "Ground".
    engine::GameObject* CreateGround() {
        auto* go = Make("Ground");
        go->tag = "Ground";
        go->transform().SetPosition({0, -0.5f, 0});
        go->AddComponent<engine::BoxCollider>()->SetSize({40, 1, 40});
        return go;
    }

    // A 1 x 0.5 x 0.5 brick (long side along x) with a body, kinematic unless asked.
    engine::Rigidbody* CreateBrick(const engine::Vector3& pos, bool kinematic = true,
                                   const std::string& name = "Brick") {
        auto* go = Make(name);
        go->tag = "Brick";
        go->transform().SetPosition(pos);
        auto* rb = go->AddComponent<engine::Rigidbody>();
        rb->SetKinematic(kinematic);
        go->AddComponent<engine::BoxCollider>()->SetSize({1, 0.5f, 0.5f});
        return rb;
    }

    Recorder* Record(engine::GameObject* go) { return go->AddComponent<Recorder>(&log); }

    // One fixed step per frame.
    void StepFixed(int steps = 1) {
        for (int i = 0; i < steps; ++i)
            world->Frame(engine::Time::fixedDeltaTime);
    }

    engine::PhysicsWorld* physics = nullptr;
    std::vector<std::string> log;
};
