#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class World;

// A named node of the scene with a transform and components. Create it with
// World::Create or GameObject::Create; destroy it with Destroy (takes effect at the end of
// the frame).
class GameObject : public Object {
  public:
    // A new active object at the origin under `parent` (none: a root) in the current world.
    static GameObject* Create(const std::string& name, Transform* parent = nullptr);
    // The first active object with this name, or null.
    static GameObject* Find(const std::string& name);
    static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    World& world() const { return *world_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool CompareTag(const std::string& t) const { return tag == t; }
    bool destroyed() const { return destroyed_; }
    bool persistent() const { return persistent_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }

    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }

    // Depth first, this object included; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform_.children())
            if (T* t = child->gameObject().template GetComponentInChildren<T>(includeInactive))
                return t;
        return nullptr;
    }

    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    // The same into `out` (emptied first), which keeps its storage from call to call.
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        out.clear();
        CollectInChildren<T>(out, includeInactive);
    }

    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent())
            if (T* c = t->gameObject().template GetComponent<T>()) return c;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  private:
    friend class World;
    friend class Component;
    GameObject(World* world, std::string name);

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (Transform* child : transform_.children())
            child->gameObject().template CollectInChildren<T>(out, includeInactive);
    }

    void Attach(std::unique_ptr<Component> c);

    World* world_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyed_ = false;
    bool persistent_ = false;
};

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}

// Deferred destruction: OnDisable and OnDestroy run at the end of the frame.
void Destroy(GameObject* object);
void Destroy(Component* component);
// Keeps a root object (and its children) across scene loads.
void DontDestroyOnLoad(GameObject* object);

// An object template: a function that builds a tree of objects under a parent and returns its
// root. Instantiate runs it so that Awake and OnEnable come after the whole tree is built, as
// they would for an object loaded with its scene.
using Template = std::function<GameObject*(Transform* parent)>;
GameObject* Instantiate(const Template& t, Transform* parent = nullptr);
GameObject* Instantiate(const Template& t, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

template <class T>
T* FindObjectOfType();
template <class T>
std::vector<T*> FindObjectsOfType();

}  // namespace engine
