/*
 * Splits the time of each frame among sections, using a stack of open sections and a single time
 * mark. BeginFrame opens the stack with Scripts. Each Enter or Leave charges the time since the
 * mark to the innermost section and moves the mark, so no interval counts twice. EndFrame closes
 * the last interval and stores one sample per section plus the total, from which the figures and
 * the report are worked out on request.
 */
#include "engine/core/Profiler.h"

#include <algorithm>
#include <cstdio>

namespace engine {

const char* ProfileSectionName(ProfileSection section) {
    switch (section) {
        case ProfileSection::Scripts:
            return "scripts";
        case ProfileSection::PhysicsStep:
            return "physics step";
        case ProfileSection::Simulation:
            return "simulation";
        case ProfileSection::ContactDelivery:
            return "contact delivery";
        case ProfileSection::Navigation:
            return "navigation";
        case ProfileSection::Animation:
            return "animation";
        case ProfileSection::FramePlan:
            return "frame plan";
        case ProfileSection::Render:
            return "render";
        case ProfileSection::Count:
            break;
    }
    return "?";
}

void Profiler::SetEnabled(bool on) {
    enabled_ = on;
}

void Profiler::Reset() {
    for (auto& s : samples_)
        s.clear();
    totals_.clear();
}

void Profiler::BeginFrame() {
    if (!enabled_) return;
    inFrame_ = true;
    frameNs_.fill(0);
    depth_ = 0;
    // Scripts stays at the bottom of the stack for the whole frame, so depth_ - 1 is a valid index
    // even with no scope open.
    stack_[depth_++] = static_cast<int>(ProfileSection::Scripts);
    mark_ = Clock::now();
}

void Profiler::EndFrame() {
    // Tests inFrame_ rather than enabled_, so a frame under way when profiling is switched off is
    // still closed and recorded.
    if (!inFrame_) return;
    const auto now = Clock::now();
    frameNs_[stack_[depth_ - 1]] += (now - mark_).count();
    inFrame_ = false;
    depth_ = 0;
    int64_t total = 0;
    for (int i = 0; i < kCount; ++i) {
        // The counts are taken as nanoseconds: 5,000,000 is stored as 5 ms.
        samples_[i].push_back(static_cast<float>(frameNs_[i] * 1e-6));
        total += frameNs_[i];
    }
    totals_.push_back(static_cast<float>(total * 1e-6));
}

void Profiler::Enter(ProfileSection section) {
    const auto now = Clock::now();
    // The outer section is charged up to now before the new one is pushed; this is what makes its
    // time exclusive.
    frameNs_[stack_[depth_ - 1]] += (now - mark_).count();
    mark_ = now;
    // Deeper nesting than the stack holds keeps charging the innermost recorded section.
    if (depth_ < kDepth) stack_[depth_] = static_cast<int>(section);
    ++depth_;
}

void Profiler::Leave() {
    const auto now = Clock::now();
    frameNs_[stack_[std::min(depth_, kDepth) - 1]] += (now - mark_).count();
    mark_ = now;
    --depth_;
}

namespace {
// Takes a copy, so sorting leaves the recorded samples in frame order. No samples gives all zeros.
Profiler::Figures FiguresOfSamples(std::vector<float> v) {
    Profiler::Figures f;
    if (v.empty()) return f;
    std::sort(v.begin(), v.end());
    auto at = [&](double q) {
        // Picks the nearest sample without interpolating. With 100 samples the median is index 50
        // (49.5 + 0.5) and p95 is index 94 (94.05 + 0.5, cut down).
        size_t i = static_cast<size_t>(q * static_cast<double>(v.size() - 1) + 0.5);
        return static_cast<double>(v[std::min(i, v.size() - 1)]);
    };
    f.median = at(0.5);
    f.p95 = at(0.95);
    f.max = static_cast<double>(v.back());
    double sum = 0.0;
    for (float x : v) {
        sum += x;
        f.overBudget += static_cast<double>(x) > Profiler::kFrameBudgetMs;
    }
    f.mean = sum / static_cast<double>(v.size());
    return f;
}
}  // namespace

// The section must not be Count, which is one past the last sample list.
Profiler::Figures Profiler::FiguresOf(ProfileSection section) {
    return FiguresOfSamples(samples_[static_cast<int>(section)]);
}

Profiler::Figures Profiler::FiguresOfFrame() {
    return FiguresOfSamples(totals_);
}

std::string Profiler::Report() {
    std::string out = "profile: " + std::to_string(frames()) +
                      " frames, milliseconds per frame (median, 95th percentile, maximum; frames "
                      "over 16.7 ms)\n";
    char line[128];
    auto add = [&](const char* name, const Figures& f) {
        std::snprintf(line, sizeof line, "  %-17s median %7.3f  p95 %7.3f  max %8.3f  over %d\n",
                      name, f.median, f.p95, f.max, f.overBudget);
        out += line;
    };
    for (int i = 0; i < kCount; ++i)
        add(ProfileSectionName(static_cast<ProfileSection>(i)),
            FiguresOf(static_cast<ProfileSection>(i)));
    add("whole frame", FiguresOfFrame());
    return out;
}

}  // namespace engine
