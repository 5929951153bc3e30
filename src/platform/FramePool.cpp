#include "platform/FramePool.h"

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

std::array<FreeBlock*, kClasses>* FreeLists() {
    if (t_poolGone) return nullptr;
    thread_local ThreadPool pool;
    return &pool.heads;
}

std::size_t ClassOf(std::size_t bytes) { return (bytes + kGrain - 1) / kGrain; }
}  // namespace

void* FramePool::Allocate(std::size_t bytes) {
    const std::size_t c = ClassOf(bytes);
    if (!kPooled || c == 0 || c >= kClasses) return ::operator new(bytes);
    auto* lists = FreeLists();
    if (!lists) return ::operator new(c * kGrain);
    FreeBlock*& head = (*lists)[c];
    if (FreeBlock* b = head) {
        head = b->next;
        return b;
    }
    return ::operator new(c * kGrain);
}

void FramePool::Free(void* block, std::size_t bytes) noexcept {
    if (!block) return;
    const std::size_t c = ClassOf(bytes);
    auto* lists = kPooled && c > 0 && c < kClasses ? FreeLists() : nullptr;
    if (!lists) {
        ::operator delete(block);
        return;
    }
    auto* b = static_cast<FreeBlock*>(block);
    b->next = (*lists)[c];
    (*lists)[c] = b;
}

}  // namespace ew
