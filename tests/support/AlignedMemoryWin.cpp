#include <malloc.h>

#include "AlignedMemory.h"

namespace orveltest {

void* AllocateAlignedBlock(std::size_t size, std::size_t alignment) noexcept {
  return _aligned_malloc(size, alignment);
}

void FreeAlignedBlock(void* block) noexcept { _aligned_free(block); }

}  // namespace orveltest
