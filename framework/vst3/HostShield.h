#pragma once
// The catch-all every VST3 entry point runs its body through: nothing the body throws
// reaches the host, which gets the fallback result instead. Any thread.
#include <utility>

namespace iplug {

template <class Result, class Body>
Result Shield(Result fallback, Body&& body) noexcept {
  try {
    return std::forward<Body>(body)();
  } catch (...) {
    return fallback;
  }
}

}  // namespace iplug
