#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/routine/Routine.h"

namespace game {

class UIMover;

// The pool of flying icons of the coin flights, made when the scene starts: StartMove hands out
// the icons round-robin (an icon still in flight is restarted, and its first callback never
// fires) and advances them every frame in real time, so they fly on under a paused clock.
class UIMoveManager : public engine::Component {
  public:
    static inline engine::Ref<UIMoveManager> scr;

    engine::Template prefObject;  // one flying icon; it gets a UIMover if it has none
    int count = 10;
    std::vector<UIMover*> movers;
    int index = 0;

    void StartMove(engine::Vector3 start, engine::Vector3 end, float duration, float delay,
                   std::function<void()> onReached);
    // `count` whole shares of `value`: slot i mod count gets one unit for each i below value,
    // so the first slots carry the remainder. Empty for count <= 0.
    static std::vector<int> SplitValue(int count, int value);
    // Makes the pool now (it is made on the first frame otherwise); safe to call twice.
    void MakePool();

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    engine::Routine DelayedMove(engine::Vector3 start, engine::Vector3 end, float duration,
                                float delay, std::function<void()> onReached);
    void Move(engine::Vector3 start, engine::Vector3 end, float duration,
              std::function<void()> onReached);
    bool made_ = false;
};

}  // namespace game
