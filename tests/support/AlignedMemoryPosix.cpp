#include <cstdlib>

#include "AlignedMemory.h"

namespace orveltest {

void* AllocateAlignedBlock(std::size_t size, std::size_t alignment) noexcept {
  return std::aligned_alloc(alignment, size);
}

void FreeAlignedBlock(void* block) noexcept { std::free(block); }

}  // namespace orveltest
