#pragma once

#include <cstddef>
#include <memory>

namespace engine {

// Heap blocks kept for reuse: a freed block goes on a list for its size class and the next
// request of that class takes it back, so code that makes and drops small objects all the
// time (routine frames, the simulation's tree nodes and shapes) stops reaching the heap once
// the peak has been seen. Blocks above the largest class go to the heap as usual. Memory
// taken stays with the pool until the process ends. Thread-safe: each thread has its own
// lists.
class BlockPool {
  public:
    // 16-byte aligned, like malloc. Never null (the heap's failure aborts).
    static void* Allocate(size_t bytes);
    // A block from Allocate, or null.
    static void Free(void* block) noexcept;
    // Makes sure the class of `bytes` has taken at least `count` blocks from the heap for the
    // calling thread, so that a known peak is met without growing in the middle of things.
    static void Reserve(size_t bytes, size_t count);
    // Blocks on the calling thread's free lists.
    static size_t freeBlocks();
    // False under AddressSanitizer, where every block goes back to the heap (so that it still
    // sees a use after free).
    static bool reuses();
};

// For std::allocate_shared and containers: their storage from the pool.
template <class T>
struct PoolAllocator {
    using value_type = T;
    PoolAllocator() = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) noexcept {}
    T* allocate(size_t n) { return static_cast<T*>(BlockPool::Allocate(n * sizeof(T))); }
    void deallocate(T* p, size_t) noexcept { BlockPool::Free(p); }
    template <class U>
    bool operator==(const PoolAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace engine
