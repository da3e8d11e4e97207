#include "game/framework/AsyncLoad.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/Object.h"
#include "game/framework/FadeScript.h"
#include "game/framework/LoadScript.h"

namespace game::framework {

void AsyncLoad::Awake() {
    engine::Log::Info("SA: Loading async");
    if (LoadScript* ls = LoadScript::loadScript.get()) {
        engine::Ref<AsyncLoad> self(this);
        ls->loadEnd.push_back([self] {
            if (AsyncLoad* a = self.get()) a->Load();
        });
    }
}

void AsyncLoad::Start() {
    engine::Ref<AsyncLoad> self(this);
    FadeScript::FadeFromBlack([self] {
        if (AsyncLoad* a = self.get()) a->BeginBackgroundLoad();
    });
}

void AsyncLoad::BeginBackgroundLoad() {
    if (op_) return;
    op_ = engine::SceneManager::LoadSceneAsync(1);
    op_->allowSceneActivation = false;
}

void AsyncLoad::LateUpdate() {
    // The engine's progress stops at 0.9 while activation is held back.
    if (op_) LoadScript::loadProgress = std::min(1.f, op_->progress / 0.9f);
}

void AsyncLoad::Load() {
    // Loading can end before the fade from black that starts the background load has run
    // (the black style ends at 0.25 s, the fade takes longer), and the fade to black below
    // replaces that fade's callback: start the load here so the scene still opens.
    BeginBackgroundLoad();
    auto op = op_;
    FadeScript::FadeToBlack([op] { op->allowSceneActivation = true; });
}

}  // namespace game::framework
