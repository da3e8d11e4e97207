#include "game/framework/Initialize.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Log.h"
#include "game/framework/Development.h"
#include "game/framework/EventScript.h"
#include "game/framework/FadeScript.h"
#include "game/framework/LoadScript.h"
#include "game/framework/OtherSettings.h"
#include "game/framework/SA.h"

namespace game::framework {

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
        SA::LoadScene(0);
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
