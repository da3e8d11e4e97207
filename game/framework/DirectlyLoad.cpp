/*
 * Hands Load to the loader as an end callback and reports full progress, so that when the last
 * load operation closes, the screen fades to black and the game scene follows.
 */
#include "game/framework/DirectlyLoad.h"

#include "engine/base/Log.h"
#include "game/framework/FadeScript.h"
#include "game/framework/LoadScript.h"
#include "game/framework/SA.h"

namespace game::framework {

void DirectlyLoad::Awake() {
    engine::Log::Info("SA: Loading direct");
    if (LoadScript* ls = LoadScript::loadScript.get()) ls->loadEnd.push_back(&DirectlyLoad::Load);
    LoadScript::loadProgress = 1.f;
}

void DirectlyLoad::Start() {
    FadeScript::FadeFromBlack();
}

void DirectlyLoad::Load() {
    FadeScript::FadeToBlack([] { SA::LoadScene(1); });
}

}  // namespace game::framework
