#include "AllocationCounter.h"

#include <dlfcn.h>
#include <execinfo.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long long> g_allocations{0};
bool g_trace = false;
int g_traceFrame = 0;
thread_local bool t_inTrace = false;  // backtrace() may allocate on its first call

void TraceOne(std::size_t n) {
    if (t_inTrace) return;
    t_inTrace = true;
    void* frames[40];
    const int depth = backtrace(frames, 40);
    std::fprintf(stderr, "alloc %zu bytes in frame %d:", n, g_traceFrame);
    for (int i = 1; i < depth; ++i) std::fprintf(stderr, " %p", frames[i]);
    std::fprintf(stderr, "\n");
    t_inTrace = false;
}
}  // namespace

namespace ewbench {
long long AllocationCount() { return g_allocations.load(std::memory_order_relaxed); }
void TraceAllocations(bool on, int frame) {
    if (on && !g_trace) {
        // Loads the unwinder now, so its own allocations are not traced.
        void* warm[2];
        backtrace(warm, 2);
        static bool baseShown = false;
        Dl_info self{};
        if (!baseShown && dladdr(reinterpret_cast<void*>(&TraceOne), &self))
            std::fprintf(stderr, "image base %p\n", self.dli_fbase);
        baseShown = true;
    }
    g_trace = on;
    g_traceFrame = frame;
}
}  // namespace ewbench

// Counting replacement of the global allocator; GCC cannot see that the pair
// matches and would warn about free() on memory from new.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (g_trace) TraceOne(n);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
