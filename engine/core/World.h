#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/System.h"
#include "engine/routine/Routine.h"

namespace engine {

// Owns every object, component, routine and system of a running game and runs the frame loop.
// One world is current at a time (tests make a fresh one each).
class World {
  public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World* current() { return current_; }

    GameObject* Create(const std::string& name, Transform* parent = nullptr);
    void Destroy(GameObject* object);
    void Destroy(Component* component);

    // One frame of `realDt` seconds: input, fixed steps, Update, routines, LateUpdate, render,
    // end of frame, deferred destruction and scene change.
    void Frame(float realDt);
    // A frame in which only input and drawing run: the queued input is applied (a frame
    // filter sees it) and the systems draw what is there again. Time, the fixed steps,
    // components and routines stand still (a paused replay must not step its match).
    void Redraw();
    // Runs OnApplicationQuit on every live component once.
    void Quit();
    // Runs OnApplicationPause on every live component (the app went to the background).
    void EnterBackground();
    bool quitRequested() const { return quitRequested_; }
    void RequestQuit() { quitRequested_ = true; }

    // While a batch is open, Awake/OnEnable of new objects wait until the outermost batch
    // closes, so a builder can wire a whole tree first.
    void BeginBatch() { ++batchDepth_; }
    void EndBatch();

    // Systems.
    template <class T, class... Args>
    T* AddSystem(Args&&... args) {
        auto s = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = s.get();
        systems_.push_back(std::move(s));
        systemIndex_[std::type_index(typeid(T))] = raw;
        return raw;
    }
    template <class T>
    T* GetSystem() const {
        auto it = systemIndex_.find(std::type_index(typeid(T)));
        return it == systemIndex_.end() ? nullptr : static_cast<T*>(it->second);
    }
    const std::vector<std::unique_ptr<System>>& systems() const { return systems_; }

    RoutineScheduler& scheduler() { return scheduler_; }

    // Every live object (roots and children), in creation order.
    const std::vector<GameObject*>& objects() const { return objectList_; }
    // Changes whenever an object is created or freed: pointers found in objects() stay valid,
    // and the list keeps its members, for as long as it stays the same.
    uint64_t objectsVersion() const { return objectsVersion_; }
    size_t componentCount() const { return components_.size(); }

    // Scene change: destroys every object not kept by DontDestroyOnLoad at once.
    void UnloadSceneObjects();
    void SetPersistent(GameObject* root);
    bool inFrame() const { return inFrame_; }
    // Called at the end of a frame (or at once outside a frame).
    void AtEndOfFrame(std::function<void()> fn);

    // Lifecycle plumbing used by GameObject and Component.
    void OnComponentAdded(Component* c);
    void SetActive(GameObject* go, bool active);
    void SetEnabled(Component* c, bool enabled);
    bool SetParent(Transform* child, Transform* parent);  // false when refused (a cycle)

  private:
    void Activate(GameObject* go);
    void Deactivate(GameObject* go);
    void RefreshHierarchy(GameObject* go, bool parentActive);
    void EnableComponent(Component* c);
    void DisableComponent(Component* c);
    void RunStarts();
    void FlushDestroyed();
    void DestroyNow(GameObject* go);
    void DestroyComponentNow(Component* c);
    // The frame callbacks with a list each: FixedUpdate, Update, LateUpdate.
    static constexpr int kFrameCallbacks = 3;
    struct CallbackList {
        std::vector<Component*> items;  // creation order; entries that left stay until compacted
        size_t cursor = 0;              // the next entry while the list is being walked
        bool walking = false;
        bool dirty = false;  // some entry left
    };
    void JoinCallbackLists(Component* c);
    void CompactCallbackList(int k);
    template <class F>
    void ForEachComponent(int k, F&& f);

    static inline World* current_ = nullptr;
    static inline std::vector<World*> live_;  // the newest live world is current

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> objectList_;
    uint64_t objectsVersion_ = 0;
    std::vector<Component*> components_;  // creation order; null once destroyed
    CallbackList callbacks_[kFrameCallbacks];
    std::deque<std::vector<Transform*>> refreshScratch_;  // deque: references stay valid
    size_t refreshDepth_ = 0;
    uint64_t nextSequence_ = 0;
    std::vector<Component*> pendingStart_;
    std::vector<GameObject*> pendingDestroy_;
    std::vector<Component*> pendingDestroyComponents_;
    std::vector<Component*> batchQueue_;
    std::vector<std::function<void()>> endOfFrame_;
    // Storage the queues above are walked from, kept so that a frame allocates nothing.
    std::vector<Component*> startScratch_, batchScratch_, destroyComponentsScratch_;
    std::vector<GameObject*> destroyScratch_;
    std::vector<std::function<void()>> endOfFrameScratch_;
    void RunEndOfFrameTasks();  // the queued end-of-frame tasks, after the frame
    std::vector<std::unique_ptr<System>> systems_;
    std::unordered_map<std::type_index, System*> systemIndex_;
    RoutineScheduler scheduler_;
    int batchDepth_ = 0;
    bool inFrame_ = false;
    bool quit_ = false;
    bool quitRequested_ = false;
    bool needsCompact_ = false;
};

template <class T>
std::vector<T*> FindObjectsOfType() {
    std::vector<T*> out;
    World* w = World::current();
    if (!w) return out;
    for (GameObject* go : w->objects())
        if (go->activeInHierarchy() && !go->destroyed())
            for (T* t : go->GetComponents<T>())
                out.push_back(t);
    return out;
}

template <class T>
T* FindObjectOfType() {
    World* w = World::current();
    if (!w) return nullptr;
    for (GameObject* go : w->objects())
        if (go->activeInHierarchy() && !go->destroyed())
            if (T* t = go->GetComponent<T>()) return t;
    return nullptr;
}

}  // namespace engine
