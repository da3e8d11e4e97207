#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

class NavMeshSystem;

// Walks its object over the baked field toward a destination, avoiding other agents. It moves
// and turns its transform; moving the transform by code puts the agent there. Disabling the
// agent takes it out of the crowd; enabling puts it back where it stands.
class NavAgent : public Component {
  public:
    float speed() const { return speed_; }
    void SetSpeed(float s);
    float angularSpeed() const { return angularSpeed_; }  // degrees per second
    void SetAngularSpeed(float degrees);
    float acceleration() const { return acceleration_; }
    void SetAcceleration(float a);
    float radius() const { return radius_; }
    void SetRadius(float r);
    float height() const { return height_; }
    void SetHeight(float h);
    // The agent stops once it is this close to its destination.
    float stoppingDistance = 0.f;

    bool isStopped() const { return stopped_; }
    void SetStopped(bool stopped);  // true holds it where it is; false resumes the path

    // Heads for the nearest point of the field to `p`; false when there is none (no field,
    // not on it) — then the agent keeps what it was doing.
    bool SetDestination(const Vector3& p);
    void ResetPath();
    // Moves the agent to the nearest point of the field to `p` at once; drops its path.
    bool Warp(const Vector3& p);

    Vector3 destination() const { return destination_; }
    Vector3 velocity() const;
    // Distance left along the path (0 without a path).
    float remainingDistance() const;
    bool hasPath() const { return hasPath_; }
    bool pathPending() const;
    // The path found ends short of the destination (it cannot be reached), or none was found.
    bool isPathPartial() const;
    bool isOnNavMesh() const;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class NavMeshSystem;
    friend struct NavMeshSystemAccess;
    void ParamsChanged();

    float speed_ = 3.5f;
    float angularSpeed_ = 120.f;
    float acceleration_ = 8.f;
    float radius_ = 0.4f;
    float height_ = 2.f;
    bool stopped_ = false;
    bool hasPath_ = false;
    bool arrived_ = false;
    Vector3 destination_{0.f};
    Vector3 lastWritten_{0.f};
    int crowdIndex_ = -1;
    NavMeshSystem* system_ = nullptr;
};

}  // namespace engine
