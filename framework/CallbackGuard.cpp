#include "CallbackGuard.h"

#include <cstdio>

namespace iplug {

void CallbackGuard::Report(const std::exception_ptr& error) noexcept {
  if (mFailing) return;
  mFailing = true;
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s failed: %s (carrying on)\n", mWhere, e.what());
  } catch (...) {
    std::fprintf(stderr, "%s failed: an exception of unknown type (carrying on)\n", mWhere);
  }
}

}  // namespace iplug
