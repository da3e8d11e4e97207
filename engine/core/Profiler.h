#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// The engine systems whose time a frame is split into. Scripts is whatever runs outside the
// others: component callbacks, routines, UI events, destruction.
enum class ProfileSection {
    Scripts,
    PhysicsStep,      // the world opens it around every system's FixedStep
    Simulation,       // the physics system opens it around Bullet's own step
    ContactDelivery,  // the physics system opens it around its delivery of callbacks
    Navigation,
    Animation,
    FramePlan,
    Render,
    Count
};

const char* ProfileSectionName(ProfileSection section);

// Milliseconds per frame of each section, for `--profile`. Off by default, when a scope costs
// one flag test. Time is exclusive: a section opened inside another (contact delivery inside
// the physics step, animation inside scripts) is taken out of the outer one, so the sections of
// a frame add up to the frame. Process-wide and single-threaded, like the frame loop.
class Profiler {
  public:
    // A frame longer than this misses a 60 Hz display's refresh.
    static constexpr double kFrameBudgetMs = 1000.0 / 60.0;

    struct Figures {
        double median = 0.0, p95 = 0.0, mean = 0.0, max = 0.0;  // milliseconds per frame
        int overBudget = 0;  // frames whose time in it was over kFrameBudgetMs
    };

    static void SetEnabled(bool on);
    static bool enabled() { return enabled_; }
    // Drops every recorded frame.
    static void Reset();

    // World::Frame brackets each frame; sections opened outside a frame are not recorded.
    static void BeginFrame();
    static void EndFrame();

    static int frames() { return static_cast<int>(samples_[0].size()); }
    static Figures FiguresOf(ProfileSection section);
    // The whole frame, every section together.
    static Figures FiguresOfFrame();
    // One line per section: name, median, 95th percentile and maximum in milliseconds per
    // frame, and how many frames spent more than kFrameBudgetMs in it.
    static std::string Report();

  private:
    friend class ProfileScope;
    using Clock = std::chrono::steady_clock;
    static constexpr int kCount = static_cast<int>(ProfileSection::Count);
    static constexpr int kDepth = 16;

    static void Enter(ProfileSection section);
    static void Leave();

    static inline bool enabled_ = false;
    static inline bool inFrame_ = false;
    static inline int depth_ = 0;
    static inline std::array<int, kDepth> stack_{};
    static inline Clock::time_point mark_{};
    static inline std::array<int64_t, kCount> frameNs_{};
    static inline std::array<std::vector<float>, kCount> samples_{};
    static inline std::vector<float> totals_;
};

// Charges the time until the end of the scope to `section`.
class ProfileScope {
  public:
    explicit ProfileScope(ProfileSection section) : on_(Profiler::enabled_ && Profiler::inFrame_) {
        if (on_) Profiler::Enter(section);
    }
    ~ProfileScope() {
        if (on_) Profiler::Leave();
    }
    ProfileScope(const ProfileScope&) = delete;
    ProfileScope& operator=(const ProfileScope&) = delete;

  private:
    bool on_;
};

}  // namespace engine
