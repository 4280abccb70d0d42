#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

#include "AlignedMemory.h"

namespace {

thread_local std::int64_t tAllocations = 0;
thread_local std::int64_t tFailAt = -1;  // count at which an allocation fails, -1 for none
thread_local bool tFailed = false;

void FailIfChosen() {
  if (tAllocations != tFailAt) return;
  tFailAt = -1;
  tFailed = true;
  throw std::bad_alloc();
}

void* Allocate(std::size_t size) {
  ++tAllocations;
  FailIfChosen();
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
  ++tAllocations;
  FailIfChosen();
  const auto alignment = static_cast<std::size_t>(align);
  const std::size_t rounded = (size + alignment - 1) / alignment * alignment;
  if (void* p = orveltest::AllocateAlignedBlock(rounded == 0 ? alignment : rounded, alignment)) return p;
  throw std::bad_alloc();
}

}  // namespace

namespace orveltest {
std::int64_t ThreadAllocationCount() { return tAllocations; }

AllocationFailureScope::AllocationFailureScope(std::int64_t allowed) {
  tFailed = false;
  tFailAt = tAllocations + allowed + 1;
}
AllocationFailureScope::~AllocationFailureScope() { tFailAt = -1; }
bool AllocationFailureScope::Triggered() const { return tFailed; }
}  // namespace orveltest

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try { return Allocate(size); } catch (...) { return nullptr; }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try { return Allocate(size); } catch (...) { return nullptr; }
}
void* operator new(std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { orveltest::FreeAlignedBlock(p); }
void operator delete[](void* p, std::align_val_t) noexcept { orveltest::FreeAlignedBlock(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { orveltest::FreeAlignedBlock(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { orveltest::FreeAlignedBlock(p); }
