#pragma once

// Counts every heap allocation of the process, so a benchmark can print how many a stretch of
// frames made. It stands in for the C allocation functions (which operator new, Bullet and
// Recast all end in) and forwards to glibc's own. Include it in exactly one source file of a
// program (each bench/*.cpp is its own program). Under a sanitizer, which brings its own
// allocator, nothing is counted and Allocations() stays 0.
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>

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
    return __libc_malloc(size);
}
void* calloc(size_t n, size_t size) noexcept {
    bench::gAllocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(n, size);
}
void* realloc(void* p, size_t size) noexcept {
    bench::gAllocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, size);
}
void* memalign(size_t align, size_t size) noexcept {
    bench::gAllocations.fetch_add(1, std::memory_order_relaxed);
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
