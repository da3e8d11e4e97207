#pragma once

#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace content {

// A visible piece of a model: a child of `parent` drawn as a primitive at `at` with scale
// `size` (and `rotation`), in a shared material so that all such pieces batch.
inline engine::MeshRenderer* Part(engine::Transform* parent, const char* name,
                                  engine::PrimitiveType type, engine::Vector3 at,
                                  engine::Vector3 size, engine::Material* material,
                                  engine::Quaternion rotation = engine::math::kIdentity) {
    engine::GameObject* o = engine::GameObject::Create(name, parent);
    o->transform().SetLocalPosition(at);
    o->transform().SetLocalRotation(rotation);
    o->transform().SetLocalScale(size);
    return o->AddComponent<engine::MeshRenderer>(engine::GetPrimitiveMesh(type), material);
}

}  // namespace content
