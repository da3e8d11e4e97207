/*
 * Holds the end of loading back until the bar has been seen to fill. Start opens a load operation,
 * Now decides after a short delay whether to fill at all, LateUpdate moves the bar, and Finish
 * closes the operation once.
 */
#include "game/framework/LoadFillBar.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/time/Time.h"
#include "game/framework/LoadScript.h"
#include "game/framework/SA.h"

namespace game::framework {

void LoadFillBar::Awake() {
    loadFillBar = this;
    if (fillImage) {
        fillImage->fillAmount = 0.f;
    } else {
        engine::Log::Error("SA: Set fillImage in Load Scene.");
        SetEnabled(false);
    }
}

void LoadFillBar::Start() {
    LoadScript::AddLoadOperation(true, "LoadFillBar");
    StartRoutine(SA::Timer(0.1f, [this] { Now(); }));
}

void LoadFillBar::Now() {
    if (SA::Settings.loadSettings.loadingStyle == LoadingStyle::black) {
        Finish();
        return;
    }
    engine::Log::Info("StartLoad()");
    startFill = true;
    loadType = SA::Settings.loadSettings.loadingType;
}

void LoadFillBar::LateUpdate() {
    if (!startFill || !fillImage) return;
    const float progress = LoadScript::loadProgress;
    // In async mode the clock does not start until the load is complete, so the bar stays empty
    // until then.
    if (loadType == LoadingType::async && progress != 1.f) return;
    time += engine::Time::unscaledDeltaTime;
    // At 1 s the bar is half full; it is full at about 1.26 s, the cube root of 2. Ending needs a
    // progress of exactly 1.
    fillImage->fillAmount = std::clamp(0.5f * time * time * time, 0.f, 1.f) * progress;
    if (fillImage->fillAmount == 1.f) {
        engine::Log::Info("LoadBarFinished()");
        Finish();
    }
}

void LoadFillBar::Finish() {
    startFill = false;
    LoadScript::AddLoadOperation(false, "LoadFillBar");
    SetEnabled(false);
}

}  // namespace game::framework
