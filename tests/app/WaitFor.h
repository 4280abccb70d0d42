#pragma once
// Waits for something another thread does.
#include <chrono>
#include <thread>

namespace orveltest {

// Waits (ten seconds at most) until done() holds; false when it never did.
template <class Done>
bool WaitFor(Done&& done) {
  for (int i = 0; i < 1000; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return done();
}

}  // namespace orveltest
