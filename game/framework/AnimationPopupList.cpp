/*
 * Steps through a list of groups with timers, each step showing one group and scheduling the next
 * until the index runs off the end. Lists that stop at a break point wait on a stack shared by all
 * instances, and resuming pops the top one.
 */
#include "game/framework/AnimationPopupList.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "game/framework/SA.h"

namespace game::framework {

namespace {
constexpr float kInterval = 0.125f;
}

void AnimationPopupList::OnEnable() {
    if (onlyAnimationList)
        Reveal();
    else
        RevealWithBreakPoints();
}

void AnimationPopupList::Show(ChildList& entry) {
    for (auto& ref : entry.child) {
        if (engine::GameObject* go = ref.get())
            go->SetActive(true);
        else
            engine::Log::Warning("SA: AnimationPopupList - Null GameObject");
    }
}

void AnimationPopupList::Reveal() {
    auto& list = parentList.childList;
    if (currentIndex < 0 || currentIndex >= static_cast<int>(list.size())) return;
    Show(list[static_cast<size_t>(currentIndex)]);
    ++currentIndex;
    StartRoutine(SA::Timer(kInterval, [this] { Reveal(); }));
}

void AnimationPopupList::RevealWithBreakPoints() {
    auto& list = parentList.childList;
    if (currentIndex < 0 || currentIndex >= static_cast<int>(list.size())) return;
    ChildList& entry = list[static_cast<size_t>(currentIndex)];
    Show(entry);
    entry.activated = true;
    engine::Log::Info("cure" + std::to_string(currentIndex));
    // The index stays on the break point while the list waits; RemoveLastBreakPoint moves it on.
    // With a break at entry 1, the list stops at index 1 and resumes with entry 2.
    if (entry.isBreakPoint) {
        AddBreakPoint();
        engine::Log::Info("ret");
        return;
    }
    ++currentIndex;
    StartRoutine(SA::Timer(kInterval, [this] { RevealWithBreakPoints(); }));
}

void AnimationPopupList::AddBreakPoint() {
    breakPoints.push_back(this);
}

// Destroyed lists are swept out along with this one.
void AnimationPopupList::RemoveBreakPoint() {
    std::erase_if(breakPoints, [this](const engine::Ref<AnimationPopupList>& r) {
        return r.get() == this || !r;
    });
}

void AnimationPopupList::RemoveLastBreakPoint() {
    // Lists destroyed since they stopped have nothing to resume.
    std::erase_if(breakPoints, [](const engine::Ref<AnimationPopupList>& r) { return !r; });
    if (breakPoints.empty()) return;
    AnimationPopupList* last = breakPoints.back().get();
    // Popped before resuming, because the resumed list can reach another break point at once and
    // push itself again.
    breakPoints.pop_back();
    ++last->currentIndex;
    // A hidden list only has its index advanced; its next OnEnable carries on from there.
    if (last->gameObject().activeInHierarchy()) last->RevealWithBreakPoints();
}

void AnimationPopupList::OnDisable() {
    for (ChildList& entry : parentList.childList) {
        // With break points, groups already revealed stay active and the index is kept, so showing
        // the list again continues it. A plain list hides everything and starts over.
        if (!onlyAnimationList && entry.activated) continue;
        for (auto& ref : entry.child)
            if (engine::GameObject* go = ref.get()) go->SetActive(false);
    }
    if (onlyAnimationList) currentIndex = 0;
}

}  // namespace game::framework
