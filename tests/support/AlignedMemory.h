#pragma once
// Memory blocks with an alignment beyond malloc's, from the C runtime: aligned_alloc and free;
// on Windows _aligned_malloc and _aligned_free, which must be paired. For the counting
// allocator.
#include <cstddef>

namespace orveltest {

// size bytes (a multiple of alignment, a power of two) at that alignment; null when out of
// memory.
void* AllocateAlignedBlock(std::size_t size, std::size_t alignment) noexcept;
void FreeAlignedBlock(void* block) noexcept;

}  // namespace orveltest
