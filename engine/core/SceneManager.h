#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace engine {

class World;

// Progress of an asynchronous load. Progress stops at 0.9 while allowSceneActivation is
// false; once it is set the scene is built at the end of a frame and progress becomes 1.
class AsyncOperation {
  public:
    float progress = 0.f;
    bool isDone = false;
    bool allowSceneActivation = true;
};

// Scenes registered by build index with a builder; loading one tears down every object not
// kept by DontDestroyOnLoad (OnDisable, OnDestroy) and runs the builder.
class SceneManager {
  public:
    using Builder = std::function<void()>;

    static void Register(int buildIndex, const std::string& name, Builder builder);
    static void ClearRegistry();
    static bool Has(int buildIndex);
    static int sceneCount();

    // Takes effect at the end of the current frame (at once outside a frame).
    static void LoadScene(int buildIndex);
    // Reports progress over a few frames; the new scene is built when allowed.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);

    static int activeSceneIndex();
    static std::string activeSceneName();
    static int loadCount();  // how many scenes have been built since start

    // Engine side: advances asynchronous loads; called once per frame by the frame loop.
    static void Tick(World& world);
    static void Reset();
    // Called as a scene is built, after the old scene's objects are gone and before the new
    // scene's builder runs (a match's recorder notes the state a match starts from there).
    static inline std::function<void(int buildIndex)> onBeforeBuild;

  private:
    static void BuildNow(int buildIndex);
};

}  // namespace engine
