/*
 * Converts points between world, viewport and screen space, and holds the registries of cameras,
 * mesh renderers and lights. The screen conversions scale by the drawable's size and pass through
 * the viewport ones, which rest on the view and projection matrices. Each registry is a
 * function-local static, created on first use.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

Registry<Camera>& Camera::registry() {
    static Registry<Camera> r;
    return r;
}
Registry<MeshRenderer>& MeshRenderer::registry() {
    static Registry<MeshRenderer> r;
    return r;
}
Registry<Light>& Light::registry() {
    static Registry<Light> r;
    return r;
}

Light* Light::main() {
    auto& items = registry().items();
    return items.empty() ? nullptr : items.front();
}

Camera* Camera::main() {
    Camera* first = nullptr;
    // The tag wins wherever it stands in the list, so an untagged camera is returned only after
    // the whole list was searched.
    for (Camera* c : registry().items()) {
        if (c->CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

float Camera::aspect() const {
    return Screen::height > 0 ? static_cast<float>(Screen::width) / Screen::height : 1.f;
}

Matrix4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    // Eye and target shift together in world axes, so the view slides without turning.
    Vector3 pos = t.position() + viewOffset;
    return glm::lookAtLH(pos, pos + t.forward(), t.up());
}

Matrix4 Camera::projectionMatrix(float aspectRatio) const {
    // Keeps near above zero and far beyond near, which the projection divides by: 0 and 0 become
    // 0.0001 and 0.0001001.
    float nearPlane = std::max(nearClipPlane, 1e-4f);
    float farPlane = std::max(farClipPlane, nearPlane * 1.001f);
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspectRatio > 0.f ? aspectRatio : 1.f,
                                 nearPlane, farPlane);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    Vector4 view = worldToCameraMatrix() * Vector4(world, 1.f);
    Vector4 clip = projectionMatrix() * view;
    // Clip w is the view depth here, near 0 for a point level with the eye; the substitute avoids
    // dividing by zero.
    float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    return {(clip.x / w) * 0.5f + 0.5f, (clip.y / w) * 0.5f + 0.5f, view.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    Vector3 v = WorldToViewportPoint(world);
    return {v.x * Screen::width, v.y * Screen::height, v.z};
}

Ray Camera::ViewportPointToRay(const Vector2& p) const {
    Matrix4 inv = glm::inverse(viewProjectionMatrix());
    // Viewport 0..1 becomes -1..1, so 0.5 is the centre, 0. The point is then unprojected at
    // depths -1 and 1, the near and far planes.
    Vector2 ndc = p * 2.f - Vector2(1.f);
    Vector4 a = inv * Vector4(ndc, -1.f, 1.f);
    Vector4 b = inv * Vector4(ndc, 1.f, 1.f);
    Vector3 nearPoint = Vector3(a) / a.w, farPoint = Vector3(b) / b.w;
    return {nearPoint, glm::normalize(farPoint - nearPoint)};
}

Ray Camera::ScreenPointToRay(const Vector2& p) const {
    float w = Screen::width > 0 ? static_cast<float>(Screen::width) : 1.f;
    float h = Screen::height > 0 ? static_cast<float>(Screen::height) : 1.f;
    return ViewportPointToRay({p.x / w, p.y / h});
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& p) const {
    // Along the ray from the camera's position, scaled so the forward depth is p.z.
    Ray r = ViewportPointToRay({p.x, p.y});
    Vector3 origin = transform().position();
    Vector3 dir = glm::normalize(r.origin - origin);
    // Cosine of the angle between the ray and forward. Dividing the depth by it gives the length
    // along the ray: at 60 degrees, depth 10 lies 20 along.
    float along = glm::dot(dir, transform().forward());
    if (along < 1e-6f) return origin;
    return origin + dir * (p.z / along);
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& p) const {
    float w = Screen::width > 0 ? static_cast<float>(Screen::width) : 1.f;
    float h = Screen::height > 0 ? static_cast<float>(Screen::height) : 1.f;
    return ViewportToWorldPoint({p.x / w, p.y / h, p.z});
}

}  // namespace engine
