/*
 * Lends coin icons from a fixed pool: MakePool clones the template under this object, Move passes
 * a flight to the next clone and Update steps them. A delayed flight waits in a routine first, so
 * it takes its icon at take-off, not when it was asked for. The landing callback is moved along
 * this path to its icon.
 */
#include "game/hud/UIMoveManager.h"

#include "engine/base/Log.h"
#include "engine/time/Time.h"
#include "game/hud/UIMover.h"

namespace game {

void UIMoveManager::Awake() {
    scr = this;
}

void UIMoveManager::Start() {
    MakePool();
}

void UIMoveManager::MakePool() {
    if (made_) return;
    // Set before the template is tested, so a missing template is reported once and not tried
    // again.
    made_ = true;
    if (!prefObject) {
        if (count > 0) engine::Log::Error("UIMoveManager: no icon template; coins will not fly");
        return;
    }
    for (int i = 0; i < count; ++i) {
        engine::GameObject* go = engine::Instantiate(prefObject, &transform());
        if (!go) continue;
        go->transform().SetLocalScale(engine::Vector3(1.f));
        auto* m = go->GetComponent<UIMover>();
        if (!m) m = go->AddComponent<UIMover>();
        m->Prepare();
        go->SetActive(false);
        movers.push_back(m);
    }
}

std::vector<int> UIMoveManager::SplitValue(int count, int value) {
    if (count <= 0) return {};
    std::vector<int> out(static_cast<size_t>(count), 0);
    // Dealt out like cards: 7 over 3 slots gives 3, 2, 2. A value of zero or less leaves every
    // share at 0.
    for (int i = 0; i < value; ++i)
        ++out[static_cast<size_t>(i % count)];
    return out;
}

void UIMoveManager::StartMove(engine::Vector3 start, engine::Vector3 end, float duration,
                              float delay, std::function<void()> onReached) {
    if (delay != 0.f)
        StartRoutine(DelayedMove(start, end, duration, delay, std::move(onReached)));
    else
        Move(start, end, duration, std::move(onReached));
}

engine::Routine UIMoveManager::DelayedMove(engine::Vector3 start, engine::Vector3 end,
                                           float duration, float delay,
                                           std::function<void()> onReached) {
    // Waits in real time, matching the unscaled step in Update, so a paused clock does not hold
    // the coins back.
    co_await engine::WaitForSecondsRealtime{delay};
    Move(start, end, duration, std::move(onReached));
}

void UIMoveManager::Move(engine::Vector3 start, engine::Vector3 end, float duration,
                         std::function<void()> onReached) {
    if (movers.empty()) {
        // No icons to fly: the coin still lands, so the counter still counts.
        if (onReached) onReached();
        return;
    }
    UIMover* m = movers[static_cast<size_t>(index % static_cast<int>(movers.size()))];
    ++index;
    m->StartMove(start, end, duration, std::move(onReached));
}

void UIMoveManager::Update() {
    const float dt = engine::Time::unscaledDeltaTime;
    for (UIMover* m : movers)
        if (m) m->Step(dt);
}

}  // namespace game
