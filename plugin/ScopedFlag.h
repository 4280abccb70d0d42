#pragma once
// Sets a flag for the lifetime of a scope and clears it on every way out. One thread.
class ScopedFlag {
 public:
  explicit ScopedFlag(bool& flag) : mFlag(flag) { mFlag = true; }
  ~ScopedFlag() { mFlag = false; }
  ScopedFlag(const ScopedFlag&) = delete;
  ScopedFlag& operator=(const ScopedFlag&) = delete;

 private:
  bool& mFlag;
};
