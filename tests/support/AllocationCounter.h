#pragma once
// Counts heap allocations made by the current thread through operator new,
// so a test can prove that a code path does not allocate.
#include <cstdint>

namespace orveltest {

// Allocations by this thread since the program started.
std::int64_t ThreadAllocationCount();

// Counts the allocations made by this thread during its lifetime.
class AllocationScope {
 public:
  AllocationScope() : mStart(ThreadAllocationCount()) {}
  std::int64_t Count() const { return ThreadAllocationCount() - mStart; }

 private:
  std::int64_t mStart;
};

}  // namespace orveltest
