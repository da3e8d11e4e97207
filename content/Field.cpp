#include "content/Figures.h"
#include "content/GameScene.h"
#include "content/Layers.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"

namespace content {

using engine::GameObject;
using engine::Vector3;

void BuildField() {
    Palette& pal = GetPalette();
    // The field: 40 wide, 60 long, its top at y = 0, both castles on the middle line.
    GameObject* ground = GameObject::Create("Ground");
    ground->tag = "Ground";
    ground->layer = layer::Ground;
    ground->transform().SetPosition(Vector3(0.f, -0.5f, 15.f));
    ground->transform().SetLocalScale(Vector3(40.f, 1.f, 60.f));
    ground->AddComponent<engine::BoxCollider>();
    ground->AddComponent<engine::NavMeshSource>();  // units walk on it; baked at scene load
    ground->AddComponent<engine::MeshRenderer>(
        engine::GetPrimitiveMesh(engine::PrimitiveType::Cube), &pal.grass);
    // The worn lane between the castles (looks only).
    GameObject* lane = GameObject::Create("Lane");
    lane->transform().SetPosition(Vector3(0.f, 0.005f, 15.f));
    lane->transform().SetLocalScale(Vector3(3.f, 1.f, 26.f));
    lane->AddComponent<engine::MeshRenderer>(engine::GetPrimitiveMesh(engine::PrimitiveType::Plane),
                                             &pal.dirt);

    // Warm light from the upper left, soft ambient.
    GameObject* sun = GameObject::Create("Sun");
    sun->transform().SetRotation(engine::math::Euler(50.f, 30.f, 0.f));
    sun->AddComponent<engine::Light>();

    // In the match: behind and above the player's castle, the opponent's in the upper third.
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().SetPosition(Vector3(0.f, 27.f, -9.f));
    cam->transform().LookAt(Vector3(0.f, 0.f, 17.f));
    cam->AddComponent<engine::Camera>()->fieldOfView = 55.f;
}

}  // namespace content
