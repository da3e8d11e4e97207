#include "engine/core/World.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/Profiler.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Input.h"
#include "engine/platform/SaveWriter.h"
#include "engine/time/Time.h"

namespace engine {

namespace {
constexpr size_t kRefreshDepthsKept = 24;
constexpr size_t kRefreshWidthKept = 64;
}  // namespace

World::World() {
    live_.push_back(this);
    current_ = this;
    Time::Reset();
    Input::Reset();
    // The hierarchy walk's scratch for the depths and widths of the usual rigs and props, so
    // that the first switch of a deeper tree in the middle of play does not grow it.
    refreshScratch_.resize(kRefreshDepthsKept);
    for (std::vector<Transform*>& level : refreshScratch_)
        level.reserve(kRefreshWidthKept);
}

World::~World() {
    // Objects first: their OnDestroy may still talk to systems.
    std::vector<GameObject*> roots;
    for (GameObject* go : objectList_)
        if (!go->transform().parent()) roots.push_back(go);
    for (GameObject* go : roots)
        DestroyNow(go);
    FlushDestroyed();
    systems_.clear();
    // Worlds may end in any order (a test replacing its world); the newest one left is current.
    std::erase(live_, this);
    current_ = live_.empty() ? nullptr : live_.back();
}

GameObject* World::Create(const std::string& name, Transform* parent) {
    auto go = std::unique_ptr<GameObject>(new GameObject(this, name));
    GameObject* raw = go.get();
    objects_.push_back(std::move(go));
    objectList_.push_back(raw);
    ++objectsVersion_;
    if (parent) {
        raw->transform_.parent_ = parent;
        parent->children_.push_back(&raw->transform_);
        raw->activeInHierarchy_ = parent->gameObject().activeInHierarchy_;
        if (parent->gameObject().destroyed_) raw->destroyed_ = true;
    } else {
        raw->activeInHierarchy_ = true;
    }
    return raw;
}

void World::OnComponentAdded(Component* c) {
    c->sequence_ = nextSequence_++;
    components_.push_back(c);
    GameObject* go = c->gameObject_;
    if (!go->activeInHierarchy_ || go->destroyed_) return;
    if (batchDepth_ > 0) {
        batchQueue_.push_back(c);
        return;
    }
    c->awoken_ = true;
    c->Awake();
    if (c->enabled_ && go->activeInHierarchy_) EnableComponent(c);
}

void World::EndBatch() {
    if (batchDepth_ == 0 || --batchDepth_ > 0) return;
    // Walked from a vector of its own (callbacks may queue more); both keep their storage.
    std::vector<Component*> queue;
    queue.swap(batchScratch_);
    queue.swap(batchQueue_);
    for (Component* c : queue) {
        if (c->destroyed_ || !c->gameObject_->activeInHierarchy_) continue;
        if (!c->awoken_) {
            c->awoken_ = true;
            c->Awake();
        }
        if (c->enabled_ && c->gameObject_->activeInHierarchy_) EnableComponent(c);
    }
    queue.clear();
    batchScratch_.swap(queue);
}

void World::EnableComponent(Component* c) {
    if (c->live_ || c->destroyed_) return;
    c->live_ = true;
    JoinCallbackLists(c);
    c->OnEnable();
    if (!c->started_ && !c->pendingStart_) {
        c->pendingStart_ = true;
        pendingStart_.push_back(c);
    }
}

void World::DisableComponent(Component* c) {
    if (!c->live_) return;
    c->live_ = false;
    for (CallbackList& list : callbacks_)
        list.dirty = list.dirty || c->listed_;
    c->subscriptions_.clear();
    c->OnDisable();
    c->subscriptions_.clear();  // anything joined inside OnDisable leaves too
}

void World::SetEnabled(Component* c, bool on) {
    if (c->enabled_ == on) return;
    c->enabled_ = on;
    if (c->destroyed_) return;
    if (on) {
        if (c->gameObject_->activeInHierarchy_ && c->awoken_) EnableComponent(c);
    } else {
        DisableComponent(c);
    }
}

void World::SetActive(GameObject* go, bool active) {
    if (go->activeSelf_ == active) return;
    go->activeSelf_ = active;
    Transform* p = go->transform_.parent_;
    RefreshHierarchy(go, p ? p->gameObject().activeInHierarchy_ : true);
}

void World::RefreshHierarchy(GameObject* go, bool parentActive) {
    bool now = parentActive && go->activeSelf_;
    if (now == go->activeInHierarchy_) return;
    go->activeInHierarchy_ = now;
    if (now)
        Activate(go);
    else
        Deactivate(go);
    if (go->transform_.children_.empty()) return;
    // The children as they were: callbacks may reparent them. Copied into storage kept per
    // depth of the walk, so switching a tree allocates nothing once warm.
    if (refreshDepth_ == refreshScratch_.size()) refreshScratch_.emplace_back();
    std::vector<Transform*>& children = refreshScratch_[refreshDepth_++];
    children.assign(go->transform_.children_.begin(), go->transform_.children_.end());
    for (Transform* child : children)
        RefreshHierarchy(&child->gameObject(), go->activeInHierarchy_);
    children.clear();
    --refreshDepth_;
}

void World::Activate(GameObject* go) {
    for (size_t i = 0; i < go->components_.size(); ++i) {
        Component* c = go->components_[i].get();
        if (c->destroyed_) continue;
        if (batchDepth_ > 0) {
            batchQueue_.push_back(c);
            continue;
        }
        if (!c->awoken_) {
            c->awoken_ = true;
            c->Awake();
        }
        if (!go->activeInHierarchy_) return;  // Awake switched the object off again
        if (c->enabled_) EnableComponent(c);
    }
}

void World::Deactivate(GameObject* go) {
    for (size_t i = 0; i < go->components_.size(); ++i) {
        Component* c = go->components_[i].get();
        scheduler_.StopAll(c);
        DisableComponent(c);
    }
}

bool World::SetParent(Transform* child, Transform* parent) {
    if (parent && parent->IsChildOf(child)) {
        Log::Error("SetParent refused: \"" + parent->gameObject().name + "\" is inside \"" +
                   child->gameObject().name + "\"");
        return false;
    }
    if (Transform* old = child->parent_) std::erase(old->children_, child);
    child->parent_ = parent;
    if (parent) parent->children_.push_back(child);
    child->Changed();
    RefreshHierarchy(&child->gameObject(), parent ? parent->gameObject().activeInHierarchy_ : true);
    return true;
}

void World::SetPersistent(GameObject* go) {
    if (go->transform_.parent_) go->transform_.SetParent(nullptr, true);
    go->persistent_ = true;
}

void World::Destroy(GameObject* go) {
    if (!go || go->destroyed_) return;
    std::vector<GameObject*> stack{go};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        g->destroyed_ = true;
        for (Transform* c : g->transform_.children_)
            stack.push_back(&c->gameObject());
    }
    pendingDestroy_.push_back(go);
}

void World::Destroy(Component* c) {
    if (!c || c->destroyed_) return;
    pendingDestroyComponents_.push_back(c);
}

void World::DestroyComponentNow(Component* c) {
    if (c->destroyed_ && !c->gameObject_) return;
    scheduler_.StopAll(c);
    DisableComponent(c);
    if (c->awoken_) c->OnDestroy();
    c->destroyed_ = true;
    scheduler_.ForgetOwner(c);
    std::erase(pendingStart_, c);
    std::erase(batchQueue_, c);
    auto it = std::find(components_.begin(), components_.end(), c);
    if (it != components_.end()) *it = nullptr;
    needsCompact_ = true;
}

void World::DestroyNow(GameObject* go) {
    // Whole subtree: every component gets OnDisable first, then OnDestroy.
    std::vector<GameObject*> tree;
    std::vector<GameObject*> stack{go};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        tree.push_back(g);
        g->destroyed_ = true;
        for (auto it = g->transform_.children_.rbegin(); it != g->transform_.children_.rend(); ++it)
            stack.push_back(&(*it)->gameObject());
    }
    for (GameObject* g : tree)
        for (auto& c : g->components_) {
            scheduler_.StopAll(c.get());
            DisableComponent(c.get());
        }
    for (GameObject* g : tree)
        for (auto& c : g->components_) {
            Component* raw = c.get();
            if (raw->awoken_) raw->OnDestroy();
            raw->destroyed_ = true;
            scheduler_.ForgetOwner(raw);
            std::erase(pendingStart_, raw);
            std::erase(batchQueue_, raw);
        }
    std::erase(pendingDestroy_, go);
    if (Transform* p = go->transform_.parent_) std::erase(p->children_, &go->transform_);
    go->transform_.parent_ = nullptr;
    go->transform_.Changed();
    // Mark for removal; the vectors are compacted once per flush.
    for (GameObject* g : tree)
        g->world_ = nullptr;
    needsCompact_ = true;
}

void World::FlushDestroyed() {
    while (!pendingDestroy_.empty() || !pendingDestroyComponents_.empty()) {
        // Walked from vectors of their own (destruction may ask for more); all of them keep
        // their storage between frames.
        std::vector<Component*> comps;
        comps.swap(destroyComponentsScratch_);
        comps.swap(pendingDestroyComponents_);
        for (Component* c : comps)
            DestroyComponentNow(c);
        comps.clear();
        destroyComponentsScratch_.swap(comps);
        std::vector<GameObject*> objs;
        objs.swap(destroyScratch_);
        objs.swap(pendingDestroy_);
        for (GameObject* go : objs)
            if (go->world_) DestroyNow(go);
        objs.clear();
        destroyScratch_.swap(objs);
    }
    if (!needsCompact_) return;
    needsCompact_ = false;
    // Destroyed components leave the callback lists before their memory goes.
    for (int k = 0; k < kFrameCallbacks; ++k)
        CompactCallbackList(k);
    // Components of destroyed objects leave the update list, then objects free their memory.
    std::erase_if(components_, [](Component* c) { return c == nullptr || c->destroyed_; });
    for (auto& o : objects_) {
        if (o->world_) {
            auto& cs = o->components_;
            // Components destroyed on their own (Destroy(component)) are freed here.
            std::erase_if(cs, [](const std::unique_ptr<Component>& c) { return c->destroyed_; });
        }
    }
    if (std::erase_if(objectList_, [](GameObject* g) { return g->world_ == nullptr; }) > 0)
        ++objectsVersion_;
    std::erase_if(objects_,
                  [](const std::unique_ptr<GameObject>& g) { return g->world_ == nullptr; });
}

void World::UnloadSceneObjects() {
    std::vector<GameObject*> roots;
    for (GameObject* go : objectList_)
        if (go->world_ && !go->transform_.parent_ && !go->persistent_) roots.push_back(go);
    for (GameObject* go : roots)
        DestroyNow(go);
    FlushDestroyed();
}

void World::AtEndOfFrame(std::function<void()> fn) {
    if (inFrame_)
        endOfFrame_.push_back(std::move(fn));
    else
        fn();
}

// A component joins the list of each frame callback it may override when it becomes live, at
// its place in creation order. Leaving is lazy: the entry stays (and is skipped) until the list
// is compacted before its next walk, so a walk never loses its place. An entry that joins
// behind the walk's cursor moves the cursor along with it.
void World::JoinCallbackLists(Component* c) {
    for (int k = 0; k < kFrameCallbacks; ++k) {
        const uint8_t bit = static_cast<uint8_t>(1u << k);
        if ((c->lacks_ & bit) || (c->listed_ & bit)) continue;
        CallbackList& list = callbacks_[k];
        auto at = list.items.end();
        if (!list.items.empty() && list.items.back()->sequence_ > c->sequence_)
            at = std::upper_bound(
                list.items.begin(), list.items.end(), c->sequence_,
                [](uint64_t seq, const Component* other) { return seq < other->sequence_; });
        const size_t index = static_cast<size_t>(at - list.items.begin());
        list.items.insert(at, c);
        if (list.walking && index < list.cursor) ++list.cursor;
        c->listed_ |= bit;
    }
}

void World::CompactCallbackList(int k) {
    CallbackList& list = callbacks_[k];
    if (!list.dirty || list.walking) return;
    list.dirty = false;
    const uint8_t bit = static_cast<uint8_t>(1u << k);
    std::erase_if(list.items, [bit](Component* c) {
        if (c->live_ && !c->destroyed_ && !(c->lacks_ & bit)) return false;
        c->listed_ &= static_cast<uint8_t>(~bit);
        return true;
    });
}

template <class F>
void World::ForEachComponent(int k, F&& f) {
    CompactCallbackList(k);
    CallbackList& list = callbacks_[k];
    const uint8_t bit = static_cast<uint8_t>(1u << k);
    list.walking = true;
    for (list.cursor = 0; list.cursor < list.items.size();) {
        Component* c = list.items[list.cursor++];
        if (!c->live_ || !c->started_ || c->destroyed_ || c->gameObject_->destroyed_) continue;
        f(c);
        if (c->lacks_ & bit) list.dirty = true;
    }
    list.walking = false;
}

void World::RunStarts() {
    for (int round = 0; round < 8 && !pendingStart_.empty(); ++round) {
        // Walked from a vector of its own (a Start may enable more); both keep their storage.
        std::vector<Component*> pending;
        pending.swap(startScratch_);
        pending.swap(pendingStart_);
        for (Component* c : pending) {
            c->pendingStart_ = false;
            if (c->destroyed_ || c->started_ || !c->live_) continue;
            c->started_ = true;
            c->Start();
        }
        pending.clear();
        startScratch_.swap(pending);
    }
}

void World::Frame(float realDt) {
    Profiler::BeginFrame();
    // A save the writer's thread could not write is told before anything else happens.
    CheckSaves();
    inFrame_ = true;
    ++Time::frameCount;
    Time::unscaledDeltaTime = realDt;
    Time::unscaledTime += realDt;
    float dt = std::min(realDt, Time::maximumDeltaTime) * Time::timeScale;
    Time::deltaTime = dt;
    Time::time += dt;

    Input::BeginFrame();
    for (auto& s : systems_)
        s->EarlyUpdate();
    RunStarts();

    Time::inFixedStep = true;
    const float step = Time::fixedDeltaTime;
    while (Time::timeScale > 0.f && Time::fixedTime + step <= Time::time + 1e-5f) {
        Time::fixedTime += step;
        Time::deltaTime = step;
        ForEachComponent(0, [](Component* c) { c->FixedUpdate(); });
        {
            // A system's fixed step is the physics step and the delivery of its callbacks.
            ProfileScope scope(ProfileSection::PhysicsStep);
            for (auto& s : systems_)
                s->FixedStep(step);
        }
        scheduler_.Run(RoutineScheduler::Phase::FixedUpdate);
    }
    Time::inFixedStep = false;
    Time::deltaTime = dt;

    RunStarts();
    ForEachComponent(1, [](Component* c) { c->Update(); });
    for (auto& s : systems_)
        s->AfterUpdate(dt);
    scheduler_.Run(RoutineScheduler::Phase::Update);
    scheduler_.RunSchedules();
    ForEachComponent(2, [](Component* c) { c->LateUpdate(); });
    for (auto& s : systems_)
        s->Render();
    scheduler_.Run(RoutineScheduler::Phase::EndOfFrame);
    FlushDestroyed();
    SceneManager::Tick(*this);

    RunEndOfFrameTasks();
    Profiler::EndFrame();
}

// Runs what was queued for the frame's end once the frame is closed, walking kept storage
// so that a frame allocates nothing.
void World::RunEndOfFrameTasks() {
    std::vector<std::function<void()>> tasks;
    tasks.swap(endOfFrameScratch_);
    tasks.swap(endOfFrame_);
    inFrame_ = false;
    for (auto& t : tasks)
        t();
    tasks.clear();
    endOfFrameScratch_.swap(tasks);
}

void World::Redraw() {
    inFrame_ = true;
    Input::BeginFrame();
    for (auto& s : systems_)
        s->Render();
    FlushDestroyed();
    SceneManager::Tick(*this);
    RunEndOfFrameTasks();
}

void World::Quit() {
    if (quit_) return;
    quit_ = true;
    size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (c && c->awoken_ && !c->destroyed_) c->OnApplicationQuit();
    }
    for (auto& s : systems_)
        s->OnQuit();
    // The quit's own save, and any still under way, are on disk before the game lets go.
    FinishSaves();
}

void World::EnterBackground() {
    if (quit_) return;
    // By index: a component may add others, which need no notice of their own.
    size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (c && c->awoken_ && !c->destroyed_) c->OnApplicationPause();
    }
}

}  // namespace engine
