#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace game::framework {

// Reveals groups of objects one after another, 0.125 s of real time apart, whenever it is
// shown. With break points (onlyAnimationList false) the reveal stops at each break point
// until RemoveLastBreakPoint resumes the list that stopped last.
class AnimationPopupList : public engine::Component {
  public:
    struct ChildList {
        std::vector<engine::Ref<engine::GameObject>> child;  // revealed together
        bool isBreakPoint = false;
        bool activated = false;
    };
    struct Parent {
        std::vector<ChildList> childList;
    };

    // Lists stopped at a break point, the last one on top.
    static inline std::vector<engine::Ref<AnimationPopupList>> breakPoints;

    bool onlyAnimationList = true;
    Parent parentList;
    int currentIndex = 0;

    void AddBreakPoint();
    void RemoveBreakPoint();
    // Resumes the list that stopped last at a break point.
    static void RemoveLastBreakPoint();

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void Reveal();
    void RevealWithBreakPoints();
    void Show(ChildList& entry);
};

}  // namespace game::framework
