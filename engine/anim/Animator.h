#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

// A pose of a rig: one local rotation per bone plus an offset of the root bone.
struct Pose {
    std::vector<Quaternion> rotations;
    Vector3 rootOffset{0.f};
};

// A procedural clip: writes the pose at a normalised time in [0, 1] (looping clips wrap).
// Events fire when playback crosses their normalised time (the sword blow, a step).
struct AnimationClip {
    std::string name;
    float length = 1.f;  // seconds at speed 1
    bool loop = true;
    std::function<void(Pose& pose, float normalizedTime)> sample;
    struct Event {
        float normalizedTime;
        std::string name;
    };
    std::vector<Event> events;
};

class Animator;

// The states of one kind of figure and the rule that picks the state from the parameters.
struct AnimatorController {
    std::vector<std::string> boneNames;  // bones looked up by name under the animator's object
    std::map<std::string, AnimationClip> states;
    std::string defaultState;
    float crossFade = 0.12f;  // seconds of blending when the state changes
    // Returns the state to be in now (may consume triggers); empty: stay.
    std::function<std::string(Animator&)> selectState;
};

// Animation controller with named parameters. Each frame (after Update) it picks the state from
// the parameters and poses the bones of its object. With `unscaledTime` it runs while the game
// is paused.
class Animator : public Component {
  public:
    std::shared_ptr<const AnimatorController> controller;
    float speed = 1.f;
    bool unscaledTime = false;
    // Called for clip events (name) while enabled.
    std::function<void(const std::string&)> onEvent;

    void SetInteger(const std::string& name, int value) { ints_[name] = value; }
    int GetInteger(const std::string& name) const;
    void SetFloat(const std::string& name, float value) { floats_[name] = value; }
    float GetFloat(const std::string& name) const;
    void SetBool(const std::string& name, bool value) { bools_[name] = value; }
    bool GetBool(const std::string& name) const;
    void SetTrigger(const std::string& name) { triggers_[name] = true; }
    void ResetTrigger(const std::string& name) { triggers_[name] = false; }
    // True once for a set trigger, which it clears.
    bool ConsumeTrigger(const std::string& name);
    bool IsTriggerSet(const std::string& name) const;

    // Jumps to a state at a normalised time and holds it there until the selector moves on
    // (an archer's draw is played this way frame by frame).
    void Play(const std::string& state, int layer = 0, float normalizedTime = 0.f);
    const std::string& currentState() const { return state_; }
    float normalizedTime() const { return time_; }
    // Binds the bones again (after the rig's objects changed).
    void Rebind();
    // Applies the current pose now, without advancing time.
    void Evaluate(float dt);

  protected:
    void Awake() override;
    void LateUpdate() override;

  private:
    void Bind();
    void Sample(const std::string& state, float t, Pose& pose) const;
    void FireEvents(const AnimationClip& clip, float from, float to);

    std::map<std::string, int> ints_;
    std::map<std::string, float> floats_;
    std::map<std::string, bool> bools_;
    std::map<std::string, bool> triggers_;
    std::vector<Transform*> bones_;
    std::vector<Quaternion> rest_;
    Vector3 rootRest_{0.f};
    std::string state_;
    float time_ = 0.f;
    std::string previous_;
    float previousTime_ = 0.f;
    float fade_ = 0.f;   // remaining blend from the previous state
    bool held_ = false;  // Play() froze the time this frame
    bool bound_ = false;
    Pose pose_, fadePose_;  // scratch kept so a steady pose allocates nothing
};

}  // namespace engine
