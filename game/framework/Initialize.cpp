#include "game/framework/Initialize.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "game/framework/Development.h"
#include "game/framework/EventScript.h"
#include "game/framework/FadeScript.h"
#include "game/framework/LoadScript.h"
#include "game/framework/OtherSettings.h"
#include "game/framework/SA.h"

namespace game::framework {

namespace {
// A scene built outside a frame (the app's first scene) must not be torn down while its own
// objects are still waking: the jump waits for the first frame, and takes effect at its end.
engine::Routine JumpToLoader() {
    co_await engine::NextFrame{};
    SA::LoadScene(0);
}
}  // namespace

void Initialize::Awake() {
    if (SA::Init) {
        // Back in a scene that carries its own copy: the first one already did the work.
        SetEnabled(false);
        gameObject().SetActive(false);
        engine::Destroy(&gameObject());
        return;
    }
    if (engine::SceneManager::activeSceneIndex() != 0) {
        engine::Log::Info("SA: starting through the loader scene");
        engine::World* world = engine::World::current();
        if (world && world->inFrame())
            SA::LoadScene(0);
        else
            StartRoutine(JumpToLoader());
        return;
    }
    SA::Init = this;
    engine::DontDestroyOnLoad(&gameObject());
    SA::LoadAll();
    gameObject().AddComponent<LoadScript>();
    gameObject().AddComponent<EventScript>();
    gameObject().AddComponent<Development>();
    gameObject().AddComponent<OtherSettings>();
    SA::SetFrameRate();
    SA::fadeToBlack = [](std::function<void()> whenBlack) {
        FadeScript::FadeToBlack(std::move(whenBlack));
    };
    StartRoutine(SA::Timer(0.25f, [] { LoadScript::AddLoadOperation(false, "Initialize delay"); }));
}

}  // namespace game::framework
