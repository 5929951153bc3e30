#pragma once
#include <cstddef>

namespace ew {

// Recycled blocks for what every started routine allocates (its coroutine
// frames and its task), so that a frame starting routines allocates nothing
// once play has warmed up. Blocks come in 64-byte size classes and are kept
// for reuse on the thread that freed them (each game runs on one thread; games
// on other threads have pools of their own); larger requests go to the heap.
// Under AddressSanitizer every request goes to the heap, so use after free is
// still caught.
class FramePool {
public:
    static void* Allocate(std::size_t bytes);
    // `bytes` as given to Allocate.
    static void Free(void* block, std::size_t bytes) noexcept;
};

// Standard allocator over the pool, for std::allocate_shared.
template <typename T>
struct FramePoolAllocator {
    using value_type = T;
    FramePoolAllocator() = default;
    template <typename U>
    FramePoolAllocator(const FramePoolAllocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(FramePool::Allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { FramePool::Free(p, n * sizeof(T)); }
    template <typename U>
    bool operator==(const FramePoolAllocator<U>&) const {
        return true;
    }
};

}  // namespace ew
