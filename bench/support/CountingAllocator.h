#pragma once

// Counts every heap allocation of the process, so a benchmark (or a test) can print how many a
// stretch of frames made. It stands in for the C allocation functions (which operator new,
// Bullet and Recast all end in) and forwards to glibc's own. Include it in exactly one source
// file of a program (each bench/*.cpp is its own program). Under a sanitizer, which brings its
// own allocator, nothing is counted and Allocations() stays 0.
//
// Between StartRecordingSites() and StopRecordingSites() it also keeps the call stack of each
// allocation (up to kMaxSites of them, in a fixed table: recording must not allocate), and
// PrintSites() prints them grouped by stack, most frequent first. Names need the program
// linked with its symbols exported (ENABLE_EXPORTS), else addresses show.
#include <cxxabi.h>
#include <execinfo.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace bench {

inline std::atomic<uint64_t> gAllocations{0};

// Allocations made by the whole process so far.
inline uint64_t Allocations() {
    return gAllocations.load(std::memory_order_relaxed);
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool kCountsAllocations = false;
#else
inline constexpr bool kCountsAllocations = true;
#endif

inline constexpr int kSiteDepth = 14;
inline constexpr int kMaxSites = 8192;

struct AllocationSite {
    void* frames[kSiteDepth];
    int depth;
};

inline AllocationSite gSites[kMaxSites];
inline std::atomic<int> gSiteCount{0};
inline std::atomic<bool> gRecordingSites{false};
inline thread_local bool tInRecorder = false;

inline void RecordSite() {
    if (!gRecordingSites.load(std::memory_order_relaxed) || tInRecorder) return;
    tInRecorder = true;
    int i = gSiteCount.fetch_add(1, std::memory_order_relaxed);
    if (i < kMaxSites) gSites[i].depth = backtrace(gSites[i].frames, kSiteDepth);
    tInRecorder = false;
}

inline void StartRecordingSites() {
    void* warm[2];
    backtrace(warm, 2);  // its first call loads the unwinder, which allocates
    gSiteCount.store(0);
    gRecordingSites.store(true);
}

inline void StopRecordingSites() {
    gRecordingSites.store(false);
}

// A frame as "function+offset" (demangled, without its argument list) or its address.
inline std::string FrameName(void* frame) {
    char** names = backtrace_symbols(&frame, 1);
    std::string text = names ? names[0] : "?";
    std::free(names);
    size_t open = text.find('('), plus = text.find('+', open);
    if (open == std::string::npos || plus == std::string::npos || plus == open + 1) return text;
    std::string mangled = text.substr(open + 1, plus - open - 1);
    int status = 0;
    char* plain = abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status);
    std::string name = status == 0 && plain ? plain : mangled;
    std::free(plain);
    // Argument lists and template arguments make stacks unreadable; the name is enough.
    if (size_t paren = name.find('('); paren != std::string::npos) name.resize(paren);
    return name;
}

// The recorded stacks, grouped, most frequent first, `frames` frames each from the caller of
// the allocation function (allocator and standard-library frames first skipped, unless
// `libraryFrames`).
inline void PrintSites(int maxStacks = 20, int frames = 6, bool libraryFrames = false) {
    int n = std::min(gSiteCount.load(), kMaxSites);
    std::printf("allocation sites: %d allocations recorded%s\n", gSiteCount.load(),
                gSiteCount.load() > kMaxSites ? " (the first ones kept)" : "");
    std::vector<std::pair<std::vector<std::string>, int>> groups;
    for (int i = 0; i < n; ++i) {
        std::vector<std::string> stack;
        for (int f = 1; f < gSites[i].depth && static_cast<int>(stack.size()) < frames; ++f) {
            std::string name = FrameName(gSites[i].frames[f]);
            bool library = name.rfind("std::", 0) == 0 || name.rfind("__gnu_cxx::", 0) == 0 ||
                           name.find("operator new") != std::string::npos ||
                           name.find("libstdc++") != std::string::npos ||
                           name.find("libc.so") != std::string::npos ||
                           name.rfind("malloc", 0) == 0 || name.rfind("calloc", 0) == 0 ||
                           name.rfind("realloc", 0) == 0 || name.rfind("bench::", 0) == 0;
            if (stack.empty() && library && !libraryFrames) continue;
            stack.push_back(name);
        }
        auto it = std::find_if(groups.begin(), groups.end(),
                               [&](const auto& g) { return g.first == stack; });
        if (it == groups.end())
            groups.push_back({stack, 1});
        else
            ++it->second;
    }
    std::sort(groups.begin(), groups.end(),
              [](const auto& a, const auto& b) { return a.second > b.second; });
    for (int g = 0; g < static_cast<int>(groups.size()) && g < maxStacks; ++g) {
        std::printf("  %d x\n", groups[g].second);
        for (const std::string& name : groups[g].first)
            std::printf("      %s\n", name.c_str());
    }
}

}  // namespace bench

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);

void* malloc(size_t size) noexcept {
    bench::gAllocations.fetch_add(1, std::memory_order_relaxed);
    bench::RecordSite();
    return __libc_malloc(size);
}
void* calloc(size_t n, size_t size) noexcept {
    bench::gAllocations.fetch_add(1, std::memory_order_relaxed);
    bench::RecordSite();
    return __libc_calloc(n, size);
}
void* realloc(void* p, size_t size) noexcept {
    bench::gAllocations.fetch_add(1, std::memory_order_relaxed);
    bench::RecordSite();
    return __libc_realloc(p, size);
}
void* memalign(size_t align, size_t size) noexcept {
    bench::gAllocations.fetch_add(1, std::memory_order_relaxed);
    bench::RecordSite();
    return __libc_memalign(align, size);
}
void* aligned_alloc(size_t align, size_t size) noexcept {
    return memalign(align, size);
}
int posix_memalign(void** out, size_t align, size_t size) noexcept {
    void* p = memalign(align, size);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
void free(void* p) noexcept {
    __libc_free(p);
}
}
#endif
