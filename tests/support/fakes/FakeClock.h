#pragma once
// A clock that moves only when the test says so. Nanoseconds.
#include <cstdint>

#include "IClock.h"

namespace orveltest {

class FakeClock : public iplug::IClock {
 public:
  std::int64_t NowNs() const noexcept override { return now; }
  void AdvanceNs(std::int64_t ns) { now += ns; }
  void AdvanceMs(std::int64_t ms) { now += ms * 1'000'000; }

  std::int64_t now = 7'000'000'000;
};

}  // namespace orveltest
