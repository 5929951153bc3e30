#pragma once
// Every heap allocation the benchmark program makes goes through the counting
// operator new of AllocationCounter.cpp.
namespace ewbench {

// Allocations made through operator new since the program started.
long long AllocationCount();

}  // namespace ewbench
