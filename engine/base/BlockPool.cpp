#include "engine/base/BlockPool.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace engine {
namespace {

// Under AddressSanitizer every block goes back to the heap, which then still sees a use after
// free.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kReuse = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kReuse = false;
#else
constexpr bool kReuse = true;
#endif
#else
constexpr bool kReuse = true;
#endif

// Each block starts with a header naming its class, so Free needs no size.
constexpr size_t kHeader = 16;
// Classes of 32, 64, ... 128 KB, header included (the large ones are the simulation's lists of
// pairs and of compound children, dropped and made again as castles break up).
constexpr int kClasses = 13;
constexpr size_t kSmallest = 32;
constexpr uint32_t kLarge = kClasses;  // straight from the heap

struct FreeBlock {
    FreeBlock* next;
};

// One per thread, so that taking and giving back a block costs no lock: a block freed on
// another thread than the one that took it simply joins that thread's lists. Plain data, so
// that nothing is torn down at a thread's (or the process's) end while blocks are out.
struct Pool {
    FreeBlock* lists[kClasses] = {};
    size_t held[kClasses] = {};  // blocks of each class taken from the heap so far
    size_t freeCount = 0;
};

// An empty list is refilled with as many blocks as its class already holds (at least 16, at
// most a megabyte's worth) from one heap call, so a class grows like a vector does: a
// handful of refills over a run, the last of them while a match warms up.
void Refill(Pool& pool, int c) {
    const size_t size = kSmallest << c;
    size_t count = std::max<size_t>(16, pool.held[c]);
    count = std::min(count, std::max<size_t>(1, (size_t{1} << 20) / size));
    auto* slab = static_cast<char*>(std::malloc(count * size));
    if (!slab) throw std::bad_alloc();
    for (size_t i = 0; i < count; ++i) {
        auto* f = reinterpret_cast<FreeBlock*>(slab + i * size);
        f->next = pool.lists[c];
        pool.lists[c] = f;
    }
    pool.held[c] += count;
    pool.freeCount += count;
}

Pool& ThePool() {
    static thread_local Pool pool;
    return pool;
}

int ClassOf(size_t total) {
    size_t size = kSmallest;
    for (int c = 0; c < kClasses; ++c, size *= 2)
        if (total <= size) return c;
    return -1;
}

void* Header(void* block) {
    return static_cast<char*>(block) - kHeader;
}

}  // namespace

void* BlockPool::Allocate(size_t bytes) {
    const int c = kReuse ? ClassOf(bytes + kHeader) : -1;
    void* raw = nullptr;
    if (c >= 0) {
        Pool& pool = ThePool();
        if (!pool.lists[c]) Refill(pool, c);
        FreeBlock* f = pool.lists[c];
        pool.lists[c] = f->next;
        --pool.freeCount;
        raw = f;
    } else {
        raw = std::malloc(bytes + kHeader);
        if (!raw) throw std::bad_alloc();
    }
    *static_cast<uint32_t*>(raw) = c >= 0 ? static_cast<uint32_t>(c) : kLarge;
    return static_cast<char*>(raw) + kHeader;
}

void BlockPool::Free(void* block) noexcept {
    if (!block) return;
    void* raw = Header(block);
    const uint32_t c = *static_cast<uint32_t*>(raw);
    if (c >= kLarge) {
        std::free(raw);
        return;
    }
    Pool& pool = ThePool();
    auto* f = static_cast<FreeBlock*>(raw);
    f->next = pool.lists[c];
    pool.lists[c] = f;
    ++pool.freeCount;
}

void BlockPool::Reserve(size_t bytes, size_t count) {
    const int c = kReuse ? ClassOf(bytes + kHeader) : -1;
    if (c < 0) return;
    Pool& pool = ThePool();
    while (pool.held[c] < count)
        Refill(pool, c);
}

size_t BlockPool::freeBlocks() {
    Pool& pool = ThePool();
    return pool.freeCount;
}

bool BlockPool::reuses() {
    return kReuse;
}

}  // namespace engine
