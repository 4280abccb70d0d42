#pragma once
// Switches the process locale (every category) for the lifetime of the object and back to
// "C" afterwards. For single-threaded tests.
#include <clocale>

namespace orveltest {

class ScopedLocale {
 public:
  explicit ScopedLocale(const char* name) : mActive(std::setlocale(LC_ALL, name) != nullptr) {}
  ~ScopedLocale() { std::setlocale(LC_ALL, "C"); }
  ScopedLocale(const ScopedLocale&) = delete;
  ScopedLocale& operator=(const ScopedLocale&) = delete;
  // False when the locale is not installed (the process stays in "C").
  bool Active() const { return mActive; }

 private:
  bool mActive;
};

}  // namespace orveltest
