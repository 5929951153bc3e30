#pragma once
// Every heap allocation the benchmark program makes goes through the counting
// operator new of AllocationCounter.cpp.
namespace ewbench {

// Allocations made through operator new since the program started.
long long AllocationCount();

// While on, every allocation also writes its call stack (raw addresses, for
// addr2line on a build with debug information) to standard error, headed by
// the frame number given; the first trace names the image base to subtract.
void TraceAllocations(bool on, int frame);

}  // namespace ewbench
