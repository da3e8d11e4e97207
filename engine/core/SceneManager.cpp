/*
 * Holds a registry of scene builders and replaces the current scene by unloading its objects and
 * running another builder. LoadScene queues BuildNow on the world's end of frame; LoadSceneAsync
 * adds an entry that Tick advances each frame and then queues the same way. The registry, active
 * index, load count and pending loads share one static state reached through S().
 */
#include "engine/core/SceneManager.h"

#include <algorithm>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace {
struct Entry {
    std::string name;
    SceneManager::Builder builder;
};
struct PendingAsync {
    int index;
    std::shared_ptr<AsyncOperation> op;
    int framesSeen = 0;
};
struct SceneState {
    std::map<int, Entry> registry;
    int active = -1;
    int loads = 0;
    std::vector<PendingAsync> async;
};
SceneState& S() {
    static SceneState s;
    return s;
}
// Progress added per frame by an asynchronous load before it waits for activation.
constexpr float kAsyncStep = 0.3f;
}  // namespace

void SceneManager::Register(int index, const std::string& name, Builder builder) {
    S().registry[index] = {name, std::move(builder)};
}

void SceneManager::ClearRegistry() {
    S().registry.clear();
}
bool SceneManager::Has(int index) {
    return S().registry.count(index) > 0;
}
int SceneManager::sceneCount() {
    return static_cast<int>(S().registry.size());
}
int SceneManager::activeSceneIndex() {
    return S().active;
}
int SceneManager::loadCount() {
    return S().loads;
}

// Empty when the active index has no entry, as with the -1 that Reset leaves.
std::string SceneManager::activeSceneName() {
    auto it = S().registry.find(S().active);
    return it == S().registry.end() ? std::string() : it->second.name;
}

// Leaves the registry alone, so registered scenes can still be loaded afterwards.
void SceneManager::Reset() {
    S().active = -1;
    S().loads = 0;
    S().async.clear();
    onBeforeBuild = nullptr;
}

void SceneManager::BuildNow(int index) {
    World* w = World::current();
    auto it = S().registry.find(index);
    if (!w || it == S().registry.end()) {
        Log::Error("scene " + std::to_string(index) + " is not registered");
        return;
    }
    w->UnloadSceneObjects();
    for (auto& s : w->systems())
        s->OnSceneUnloaded();
    // Set before the hook and the builder run, so both can read the new index and load count.
    S().active = index;
    ++S().loads;
    if (onBeforeBuild) onBeforeBuild(index);
    w->BeginBatch();
    auto builder = it->second.builder;  // the registry may change while it runs
    builder();
    // Closed before OnSceneLoaded, since systems expect a scene that is already awake.
    w->EndBatch();
    for (auto& s : w->systems())
        s->OnSceneLoaded();
}

void SceneManager::LoadScene(int index) {
    // Checked here to report a bad index at the call; BuildNow looks again because the registry
    // may change before the frame ends.
    if (!Has(index)) {
        Log::Error("scene " + std::to_string(index) + " is not registered");
        return;
    }
    World* w = World::current();
    if (!w) return;
    w->AtEndOfFrame([index] { BuildNow(index); });
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int index) {
    auto op = std::make_shared<AsyncOperation>();
    if (!Has(index)) {
        Log::Error("scene " + std::to_string(index) + " is not registered");
        // Marked done at once, so a caller waiting on isDone does not wait forever.
        op->isDone = true;
        return op;
    }
    S().async.push_back({index, op});
    return op;
}

void SceneManager::Tick(World& world) {
    auto& list = S().async;
    for (size_t i = 0; i < list.size(); ++i) {
        PendingAsync& p = list[i];
        ++p.framesSeen;
        // Steps run 0.3, 0.6, 0.9, so a load is ready on its third tick at the earliest.
        p.op->progress = std::min(0.9f, p.op->progress + kAsyncStep);
        if (p.op->progress >= 0.9f && p.op->allowSceneActivation) {
            // Copied out because erasing the entry invalidates p. The queued call shares op, which
            // therefore lives on even if the caller drops it.
            auto op = p.op;
            int index = p.index;
            list.erase(list.begin() + static_cast<long>(i));
            // At i = 0 this wraps round and the loop's ++i brings it back to 0, so the entry that
            // moved into this slot is not skipped.
            --i;
            world.AtEndOfFrame([op, index] {
                BuildNow(index);
                op->progress = 1.f;
                op->isDone = true;
            });
        }
    }
}

}  // namespace engine
