#pragma once

#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game::framework {

// A value of an analytics parameter; it is sent as its text ("3", "True", "castle").
using EventValue = std::variant<int, bool, std::string>;
std::string EventValueText(const EventValue& value);

// Named parameters in the order they were given.
class EventParams {
  public:
    EventParams() = default;
    EventParams(std::initializer_list<std::pair<std::string, EventValue>> entries)
        : entries_(entries) {}
    // Replaces the value of an existing key, else appends it.
    void Set(const std::string& key, EventValue value);
    const EventValue* Find(const std::string& key) const;
    const std::vector<std::pair<std::string, EventValue>>& entries() const { return entries_; }

  private:
    std::vector<std::pair<std::string, EventValue>> entries_;
};

// The one place the game reports to analytics; also times the level being played.
class EventScript : public engine::Component {
  public:
    static inline engine::Ref<EventScript> eventScript;
    static inline bool debug_ = true;
    static inline std::string s;  // the last level result

    void LevelStart(const EventParams& parameters);
    void LevelEnd(EventParams parameters);
    void CustomEvent(const std::string& name, const EventParams& parameters);
    // With `start` the time is reset; counting is switched to `start`. Returns the time counted.
    float StartCountLevelTime(bool start);

    // Ad and scene hooks of the publisher's kit; nothing to do in this build.
    void NextScene() {}
    void GetReward(const std::function<void()>&) {}
    void LoadSceneFinished() {}
    void ShowBanner() {}
    void HideBanner() {}

    bool _startCountLevelTime = false;
    float _levelTime = 0.f;

  protected:
    void Awake() override;
    void LateUpdate() override;
};

}  // namespace game::framework
