#pragma once

#include <cstddef>

#include "engine/core/Component.h"
#include "engine/render/Color.h"
#include "engine/render/Registry.h"

namespace engine {

struct Ray {
    Vector3 origin{0.f};
    Vector3 direction{0.f, 0.f, 1.f};  // unit length
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

enum class CameraClearFlags { SolidColor, SkyGradient };

// A perspective camera at its transform, looking along its forward with its up. The view is
// left-handed: +x shows on the right when looking along +z. Screen points are pixels of the
// drawable (Screen::width x height), origin at the bottom left.
class Camera : public Component {
  public:
    float fieldOfView = 60.f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;
    CameraClearFlags clearFlags = CameraClearFlags::SkyGradient;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.f};  // SolidColor
    Color skyTop{0.45f, 0.68f, 0.92f, 1.f};           // SkyGradient: straight up
    Color skyHorizon{0.86f, 0.90f, 0.92f, 1.f};       // SkyGradient: at and below the horizon

    // Moves the view (and what is projected onto the screen) without moving the transform: a
    // replay's viewer pans while the match's own camera plays on unchanged.
    Vector3 viewOffset{0.f};

    float aspect() const;  // Screen width / height
    Matrix4 worldToCameraMatrix() const;
    Matrix4 projectionMatrix() const { return projectionMatrix(aspect()); }
    Matrix4 projectionMatrix(float aspectRatio) const;
    Matrix4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

    // Pixels (origin bottom left); z is the distance in front of the camera along its
    // forward (negative behind it, where x and y mean nothing).
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    // Same in viewport units: x and y from 0 to 1 across the screen.
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    // The point at distance p.z in front of the camera under screen point (p.x, p.y).
    Vector3 ScreenToWorldPoint(const Vector3& p) const;
    Vector3 ViewportToWorldPoint(const Vector3& p) const;
    // The ray from the near plane through a screen point (pixels) or viewport point (0..1).
    Ray ScreenPointToRay(const Vector2& p) const;
    Ray ViewportPointToRay(const Vector2& p) const;

    // The first enabled camera tagged "MainCamera", else the first enabled camera, else null.
    static Camera* main();
    static const std::vector<Camera*>& all() { return registry().items(); }

  protected:
    void OnEnable() override { registry().Add(this, registrySlot_); }
    void OnDisable() override { registry().Remove(registrySlot_); }

  private:
    friend class Registry<Camera>;
    static Registry<Camera>& registry();
    size_t registrySlot_ = static_cast<size_t>(-1);
};

}  // namespace engine
