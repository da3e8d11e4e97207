#pragma once

namespace engine {

// Frame clock. Scaled values follow timeScale; unscaled ones follow the wall clock (or the fixed
// frame time of a headless run). Inside FixedUpdate, deltaTime is the fixed step.
struct Time {
    static inline float deltaTime = 0.f;
    static inline float unscaledDeltaTime = 0.f;
    static inline float time = 0.f;          // scaled seconds since start
    static inline float unscaledTime = 0.f;  // real seconds since start
    static inline float fixedTime = 0.f;     // scaled time of the last fixed step
    static inline float timeScale = 1.f;
    static inline float fixedDeltaTime = 0.02f;
    static inline float maximumDeltaTime = 1.f / 3.f;  // longest scaled frame, keeps steps bounded
    static inline int frameCount = 0;
    static inline bool inFixedStep = false;

    // Back to the state of a fresh start (tests, a new engine).
    static void Reset();
};

}  // namespace engine
