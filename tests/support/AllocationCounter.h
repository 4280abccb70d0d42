#pragma once
// Counts heap allocations made by the current thread through operator new,
// so a test can prove that a code path does not allocate, and makes one chosen
// allocation fail, so a test can walk every failure point of a construction.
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

// For the lifetime of the scope, the allocation that follows `allowed` further
// allocations of this thread throws std::bad_alloc; later ones succeed again.
class AllocationFailureScope {
 public:
  explicit AllocationFailureScope(std::int64_t allowed);
  ~AllocationFailureScope();
  AllocationFailureScope(const AllocationFailureScope&) = delete;
  AllocationFailureScope& operator=(const AllocationFailureScope&) = delete;
  // Whether the chosen allocation has failed.
  bool Triggered() const;
};

}  // namespace orveltest
