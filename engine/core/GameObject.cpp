/*
 * Hands object creation, activation, component attachment and destruction to a World, and searches
 * that world's object list by name or tag. Create, the searches and Instantiate use
 * World::current() and give null or an empty list when there is none. SetActive, Attach and the
 * destroy calls use the world the object belongs to.
 */
#include "engine/core/GameObject.h"

#include "engine/base/Log.h"
#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(World* world, std::string n)
    : name(std::move(n)), world_(world), transform_(this) {}

GameObject* GameObject::Create(const std::string& name, Transform* parent) {
    World* w = World::current();
    return w ? w->Create(name, parent) : nullptr;
}

GameObject* GameObject::Find(const std::string& name) {
    World* w = World::current();
    if (!w) return nullptr;
    for (GameObject* go : w->objects())
        if (go->name == name && go->activeInHierarchy() && !go->destroyed()) return go;
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
    std::vector<GameObject*> out;
    if (World* w = World::current())
        for (GameObject* go : w->objects())
            if (go->tag == tag && go->activeInHierarchy() && !go->destroyed()) out.push_back(go);
    return out;
}

void GameObject::SetActive(bool active) {
    world_->SetActive(this, active);
}

// The back pointer is set before the world is told, so the component can already reach its object
// there. The raw pointer is taken first because the move empties c.
void GameObject::Attach(std::unique_ptr<Component> c) {
    c->gameObject_ = this;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    world_->OnComponentAdded(raw);
}

void Destroy(GameObject* object) {
    if (object) object->world().Destroy(object);
}

void Destroy(Component* component) {
    if (component) component->gameObject().world().Destroy(component);
}

void DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    object->world().SetPersistent(object);
}

GameObject* Instantiate(const Template& t, Transform* parent) {
    World* w = World::current();
    if (!w || !t) return nullptr;
    w->BeginBatch();
    GameObject* go = t(parent);
    w->EndBatch();
    return go;
}

GameObject* Instantiate(const Template& t, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    World* w = World::current();
    if (!w || !t) return nullptr;
    w->BeginBatch();
    GameObject* go = t(parent);
    // Posed inside the batch, so Awake and OnEnable already see the final position and rotation.
    if (go) go->transform().SetPositionAndRotation(position, rotation);
    w->EndBatch();
    return go;
}

}  // namespace engine
