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

// Reachable for the whole run, so leak checkers see the kept blocks as held.
std::array<FreeBlock*, kClasses>& FreeLists() {
    static auto* lists = new std::array<FreeBlock*, kClasses>{};
    return *lists;
}

std::size_t ClassOf(std::size_t bytes) { return (bytes + kGrain - 1) / kGrain; }
}  // namespace

void* FramePool::Allocate(std::size_t bytes) {
    const std::size_t c = ClassOf(bytes);
    if (!kPooled || c == 0 || c >= kClasses) return ::operator new(bytes);
    FreeBlock*& head = FreeLists()[c];
    if (FreeBlock* b = head) {
        head = b->next;
        return b;
    }
    return ::operator new(c * kGrain);
}

void FramePool::Free(void* block, std::size_t bytes) noexcept {
    if (!block) return;
    const std::size_t c = ClassOf(bytes);
    if (!kPooled || c == 0 || c >= kClasses) {
        ::operator delete(block);
        return;
    }
    auto* b = static_cast<FreeBlock*>(block);
    b->next = FreeLists()[c];
    FreeLists()[c] = b;
}

}  // namespace ew
