#include "platform/FramePool.h"

#include <algorithm>
#include <array>
#include <new>

namespace ew {

namespace {
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
constexpr std::size_t kGrain = 64;
constexpr std::size_t kClasses = 64;  // blocks up to 4 KiB

struct FreeBlock {
    FreeBlock* next;
};

// One pool per thread: each game runs on one thread, but games on several
// threads (the balance sweeps) must not share free lists. A thread's kept
// blocks go back to the heap when it ends; a block freed after that (by an
// object that outlives its thread's pool) goes straight to the heap.
thread_local bool t_poolGone = false;

struct ThreadPool {
    std::array<FreeBlock*, kClasses> heads{};
    std::array<std::size_t, kClasses> made{};  // blocks of each class ever taken from the heap
    ~ThreadPool() {
        for (FreeBlock* b : heads)
            while (b) {
                FreeBlock* next = b->next;
                ::operator delete(b);
                b = next;
            }
        t_poolGone = true;
    }
};

ThreadPool* Pool() {
    if (t_poolGone) return nullptr;
    thread_local ThreadPool pool;
    return &pool;
}

std::size_t ClassOf(std::size_t bytes) { return (bytes + kGrain - 1) / kGrain; }
}  // namespace

void* FramePool::Allocate(std::size_t bytes) {
    const std::size_t c = ClassOf(bytes);
    if (!kPooled || c == 0 || c >= kClasses) return ::operator new(bytes);
    ThreadPool* pool = Pool();
    if (!pool) return ::operator new(c * kGrain);
    FreeBlock*& head = pool->heads[c];
    if (FreeBlock* b = head) {
        head = b->next;
        return b;
    }
    // A class that runs dry grows by half of what it holds (and by sixteen at
    // least), so a busier moment than any before it is met by spare blocks
    // instead of an allocation every time it is a little busier still. The
    // blocks stay separate heap blocks, each one freed on its own.
    const std::size_t spare = std::max<std::size_t>(15, pool->made[c] / 2);
    for (std::size_t i = 0; i < spare; ++i) {
        auto* b = static_cast<FreeBlock*>(::operator new(c * kGrain));
        b->next = head;
        head = b;
    }
    pool->made[c] += spare + 1;
    return ::operator new(c * kGrain);
}

void FramePool::Free(void* block, std::size_t bytes) noexcept {
    if (!block) return;
    const std::size_t c = ClassOf(bytes);
    ThreadPool* pool = kPooled && c > 0 && c < kClasses ? Pool() : nullptr;
    if (!pool) {
        ::operator delete(block);
        return;
    }
    auto* b = static_cast<FreeBlock*>(block);
    b->next = pool->heads[c];
    pool->heads[c] = b;
}

}  // namespace ew
