#pragma once
// A fixed ring of kCapacity elements between one producer thread and one consumer thread,
// without locks or allocation. The producer writes an element in place and then publishes
// the new write position (release); the consumer reads the write position (acquire), uses
// the element in place and then hands the slot back (release). One slot more than the
// capacity is kept, so a full ring and an empty one never look alike.
#include <array>
#include <atomic>
#include <cstddef>

namespace iplug {

template <typename T, std::size_t kCapacity>
class SpscRing {
 public:
  static_assert(kCapacity > 0);

  // Producer: fill(T&) writes the new element (it must not throw). False, with nothing
  // written, when kCapacity elements are waiting.
  template <typename Fill>
  bool PushWith(Fill&& fill) noexcept {
    const std::size_t write = mWrite.load(std::memory_order_relaxed);
    const std::size_t next = Next(write);
    if (next == mRead.load(std::memory_order_acquire)) return false;
    fill(mSlots[write]);
    mWrite.store(next, std::memory_order_release);
    return true;
  }
  bool Push(const T& item) noexcept {
    return PushWith([&item](T& slot) { slot = item; });
  }

  // Consumer: use(const T&) sees the oldest element (it must not throw), which is then
  // removed. False when nothing waits.
  template <typename Use>
  bool PopWith(Use&& use) noexcept {
    const std::size_t read = mRead.load(std::memory_order_relaxed);
    if (read == mWrite.load(std::memory_order_acquire)) return false;
    use(static_cast<const T&>(mSlots[read]));
    mRead.store(Next(read), std::memory_order_release);
    return true;
  }

 private:
  static constexpr std::size_t kSlots = kCapacity + 1;
  static constexpr std::size_t Next(std::size_t position) { return position + 1 == kSlots ? 0 : position + 1; }

  std::array<T, kSlots> mSlots{};
  alignas(64) std::atomic<std::size_t> mWrite{0};
  alignas(64) std::atomic<std::size_t> mRead{0};
};

}  // namespace iplug
