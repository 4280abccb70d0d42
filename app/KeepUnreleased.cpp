/*
 * Adds each pointer to a mutex-guarded list that is itself never freed.
 */
#include "KeepUnreleased.h"

#include <mutex>
#include <vector>

void KeepUnreleased(const void* object) {
  static auto* const lock = new std::mutex;
  static auto* const kept = new std::vector<const void*>;
  const std::lock_guard guard(*lock);
  kept->push_back(object);
}
