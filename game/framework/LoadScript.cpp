/*
 * Keeps a static count of open load operations and lets the loader act when the last one closes.
 * Awake opens the first, which Initialize closes after a delay; LoadFillBar adds its own, so the
 * count goes 1, 2, 1, 0 and whichever closes last runs loadEnd.
 */
#include "game/framework/LoadScript.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/services/Social.h"
#include "game/framework/AsyncLoad.h"
#include "game/framework/DirectlyLoad.h"
#include "game/framework/SA.h"

namespace game::framework {

using engine::services::Social;

void LoadScript::AddLoadOperation(bool add, const std::string&) {
    _loadOperation += add ? 1 : -1;
    if (_loadOperation > 0) return;
    LoadScript* ls = loadScript.get();
    if (!ls) return;
    // Iterating over a copy keeps the loop valid if a callback appends to loadEnd; the addition is
    // not run in this round.
    auto callbacks = ls->loadEnd;  // a callback may add more
    for (auto& cb : callbacks)
        if (cb) cb();
}

void LoadScript::Reset() {
    loadScript = nullptr;
    loadProgress = 0.f;
    _loadOperation = 0;
}

void LoadScript::Awake() {
    loadScript = this;
    AddLoadOperation(true, "LoadScript");
}

void LoadScript::Start() {
    engine::GameObject* loader = engine::GameObject::Create("Scene Loader");
    if (SA::Settings.loadSettings.loadingType == LoadingType::directly)
        loader->AddComponent<DirectlyLoad>();
    else
        loader->AddComponent<AsyncLoad>();

    if (Social::IsInitialized()) {
        Social::ActivateApp();
    } else {
        // Opens no load operation, so a slow or failed initialisation does not hold back the game
        // scene.
        Social::Init([](bool ok) {
            if (ok)
                Social::ActivateApp();
            else
                engine::Log::Error("Failed to Initialize the Facebook SDK");
        });
    }
}

}  // namespace game::framework
